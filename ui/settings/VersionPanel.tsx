// The version tab: the running version, the update check, and the change log of the version
// file (downloaded, or the built-in copy). Every text of the file is shown as text.
import { Button, message, Skeleton, Timeline } from 'antd';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { logger } from '../base/logger';
import { systemDefaultLanguage } from '../i18n/systemLanguage';
import { getVersion } from '../platform/app';
import { loadVersionFile, localText } from './dataFiles';
import { useDataFile } from './useDataFile';

interface Props {
  // The update checker's check: "latest" when no update is available, "failed" when the check
  // failed; otherwise the checker shows its own dialog.
  checkUpdate(): Promise<'latest' | 'failed' | undefined>;
}

export function VersionPanel({ checkUpdate }: Props) {
  const { t, i18n } = useTranslation();
  const [messageApi, messageHolder] = message.useMessage();
  const [version, setVersion] = useState('');
  const [checking, setChecking] = useState(false);
  const file = useDataFile(loadVersionFile);

  useEffect(() => {
    let live = true;
    getVersion().then(
      (answer) => live && setVersion(answer),
      (error: unknown) => logger.error('【版本】', error),
    );
    return () => {
      live = false;
    };
  }, []);

  const onCheck = async () => {
    setChecking(true);
    // The user asked: a check that fails says so.
    const failed = () => void messageApi.error(t('updateCheckFailed'));
    try {
      const answer = await checkUpdate();
      if (answer === 'latest') void messageApi.success(t('updateTip'));
      else if (answer === 'failed') failed();
    } catch (error) {
      logger.error('【检查更新】', error);
      failed();
    } finally {
      setChecking(false);
    }
  };

  const fallback = systemDefaultLanguage();
  return (
    <div className="version-panel">
      {messageHolder}
      <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', marginBottom: 24 }}>
        <Button type="primary" loading={checking} onClick={() => void onCheck()}>
          {t('checkUpdate')}
        </Button>
        <span data-testid="current-version">{version ? `${t('currentVersion')} v${version}` : ''}</span>
      </div>
      {file === null ? (
        <Skeleton active title={false} paragraph={{ rows: 10 }} />
      ) : (
        <Timeline
          items={file.changes.map((change, index) => ({
            key: `${change.type}-${index}`,
            color: index === 0 ? 'green' : 'gray',
            content: (
              <div className="change-entry">
                <div className="change-entry-type" style={{ fontWeight: 600 }}>
                  {change.type}
                </div>
                <div className="change-entry-description" style={{ whiteSpace: 'pre-wrap' }}>
                  {localText(change.description, i18n.language, fallback)}
                </div>
              </div>
            ),
          }))}
        />
      )}
    </div>
  );
}
