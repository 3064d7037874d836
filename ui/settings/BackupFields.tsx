// The automatic backup's settings in the general panel: the switch, the folder and the interval,
// each written to local storage at once. The folder is set only through the folder dialog (the
// icon after the field) or cleared: the field itself is read-only, so nothing typed is lost.
import { CloseCircleFilled, FolderOpenOutlined } from '@ant-design/icons';
import { Form, Input, Select, Switch, theme } from 'antd';
import { useTranslation } from 'react-i18next';
import { logger } from '../base/logger';
import { useLocalStorageState } from '../base/useLocalStorageState';
import * as dialog from '../platform/dialog';
import { backupDefaults, backupIntervalOptions, backupSettingKeys } from '../backup/backupSettings';

// The name under which the platform keeps the backup folder admitted across restarts.
export const backupFolderName = 'backupDir';

export function BackupFields() {
  const { t } = useTranslation();
  const { token } = theme.useToken();
  const [isBackup, setIsBackup] = useLocalStorageState<boolean>(backupSettingKeys.isBackup, backupDefaults.isBackup);
  const [backupDir, setBackupDir] = useLocalStorageState<string>(backupSettingKeys.backupDir, backupDefaults.backupDir);
  const [backupInterval, setBackupInterval] = useLocalStorageState<number>(backupSettingKeys.backupInterval, backupDefaults.backupInterval);

  const setBackupFolder = async () => {
    let picked: string | null = null;
    try {
      // Remembered, so the backups can go on writing there after the program starts again.
      picked = await dialog.open({ directory: true, multiple: false, remember: backupFolderName });
    } catch (error) {
      logger.error('【选择文件夹】', error);
    }
    if (typeof picked !== 'string' || picked === '') {
      console.log('No file selected or file has no path');
      return;
    }
    logger.info('选中的文件夹', picked);
    setBackupDir(picked);
  };

  const folder = typeof backupDir === 'string' ? backupDir : '';
  return (
    <>
      <Form.Item label={t('autoBackup')}>
        <Switch checked={isBackup === true} onChange={(on) => setIsBackup(on)} data-testid="backup-switch" />
      </Form.Item>
      <Form.Item label={t('backupFolder')}>
        <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          <Input
            readOnly
            value={folder}
            title={folder}
            data-testid="backup-folder"
            suffix={
              folder !== '' ? (
                <CloseCircleFilled
                  role="button"
                  aria-label="clear"
                  className="backup-folder-clear"
                  style={{ color: token.colorTextQuaternary, cursor: 'pointer' }}
                  onClick={() => setBackupDir('')}
                />
              ) : (
                <span />
              )
            }
          />
          <FolderOpenOutlined
            role="button"
            aria-label={t('backupFolder')}
            data-testid="backup-folder-pick"
            style={{ fontSize: 18, cursor: 'pointer' }}
            onClick={() => void setBackupFolder()}
          />
        </div>
      </Form.Item>
      <Form.Item label={t('backupInterval')}>
        <Select
          value={backupInterval}
          onChange={(value: number) => setBackupInterval(value)}
          options={backupIntervalOptions.map((option) => ({ value: option.value, label: t(option.label) }))}
          placement="topRight"
          data-testid="backup-interval"
        />
      </Form.Item>
    </>
  );
}
