// The automatic backup's three settings, kept in local storage as JSON text: the general panel
// writes them, the auto-backup service follows them. Every reader takes the same defaults.
import type { TextKey } from '../i18n/tables';

export const backupSettingKeys = {
  isBackup: 'isBackup',
  backupDir: 'backupDir',
  backupInterval: 'backupInterval',
} as const;

export const backupDefaults = {
  isBackup: false,
  backupDir: '',
  // Seconds.
  backupInterval: 3600,
} as const;

export interface BackupIntervalOption {
  label: TextKey;
  // Seconds between two backups.
  value: number;
}

// The intervals offered, in the order shown; a month is thirty days.
export const backupIntervalOptions: readonly BackupIntervalOption[] = [
  { label: 'every1hour', value: 3600 },
  { label: 'everysixhours', value: 21600 },
  { label: 'every1day', value: 86400 },
  { label: 'every1week', value: 604800 },
  { label: 'every1month', value: 2592000 },
];
