// The auto-backup service of the home screen: follows the three backup settings of the settings
// sheet in local storage and keeps one backup series armed with the latest of them.
import { notification } from 'antd';
import { useEffect, useRef } from 'react';
import { useLocalStorageState } from '../base/useLocalStorageState';
import { i18n } from '../i18n/i18n';
import { backupDefaults, backupSettingKeys } from './backupSettings';
import { AutoBackup } from './autoBackup';

function showBackupFailure(error: unknown): void {
  notification.error({ message: i18n.t('autoBackupFailed'), description: String(error), duration: 0 });
}

export function useAutoBackup(): void {
  const [isBackup] = useLocalStorageState<boolean>(backupSettingKeys.isBackup, backupDefaults.isBackup);
  const [backupDir] = useLocalStorageState<string>(backupSettingKeys.backupDir, backupDefaults.backupDir);
  const [backupInterval] = useLocalStorageState<number>(backupSettingKeys.backupInterval, backupDefaults.backupInterval);
  const service = useRef<AutoBackup | null>(null);
  const armedOnce = useRef(false);

  useEffect(() => {
    service.current ??= new AutoBackup(showBackupFailure);
    // The page's first arming goes on from the last backup; every later one is a change.
    service.current.arm({ isBackup, backupDir, backupInterval }, armedOnce.current);
    armedOnce.current = true;
  }, [isBackup, backupDir, backupInterval]);

  useEffect(() => () => service.current?.cancel(), []);
}
