// The automatic backup of the main page: while auto-backup is on and a folder is set, the whole
// board is written as an export file into that folder once per interval. The time of the last
// backup is kept, so a program started again more often than its interval still backs up when
// one is due; a change of a setting starts the wait afresh. A backup that fails is logged and,
// the first time in a row, shown to the user; the series goes on at the next interval.
import { readLocalState, writeLocalState } from '../base/localState';
import { logger } from '../base/logger';
import { getApps } from '../data/appsStore';
import { writeFile } from '../platform/fs';
import { join } from '../platform/path';
import { exportFileBytes, exportFileName } from '../data/exportFile';
import { intervalMilliseconds, nextBackupDue, waitSteps } from './backupSchedule';

export const lastBackupTimeKey = 'lastBackupTime';

export interface BackupSettings {
  isBackup: boolean;
  backupDir: string;
  backupInterval: number;
}

export class AutoBackup {
  private timer: ReturnType<typeof setTimeout> | undefined;
  // Each arming starts a new series; a backup of an older series arms nothing.
  private series = 0;
  private failureShown = false;

  constructor(private readonly showFailure: (error: unknown) => void) {}

  // `fresh`: the settings have just changed, and the wait starts now; otherwise it goes on from
  // the last backup.
  arm(settings: BackupSettings, fresh: boolean): void {
    this.cancel();
    const series = this.series;
    // New settings may well have mended what failed: a failure is shown again.
    if (fresh) this.failureShown = false;
    if (settings.isBackup !== true || typeof settings.backupDir !== 'string' || settings.backupDir.trim() === '') return;
    const interval = intervalMilliseconds(settings.backupInterval);
    const now = Date.now();
    const last = readLocalState<unknown>(lastBackupTimeKey, null);
    const from = !fresh && typeof last === 'number' && last <= now ? last : now;
    if (from === now) writeLocalState(lastBackupTimeKey, now);
    this.waitUntil(nextBackupDue(from, interval, now), series, async () => {
      await this.backUp(settings.backupDir);
      writeLocalState(lastBackupTimeKey, Date.now());
      if (series === this.series) this.arm(settings, false);
    });
  }

  cancel(): void {
    this.series += 1;
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }

  // Waits in steps a timer can take, looking at the clock again after each.
  private waitUntil(due: number, series: number, then: () => Promise<void>): void {
    const [step] = waitSteps(due - Date.now());
    this.timer = setTimeout(() => {
      this.timer = undefined;
      if (series !== this.series) return;
      if (Date.now() < due) this.waitUntil(due, series, then);
      else void then();
    }, step);
  }

  // One backup: the export file of the board as it is now, under the export file's name.
  async backUp(folder: string): Promise<void> {
    try {
      const path = await join(folder, exportFileName());
      await writeFile(path, exportFileBytes(await getApps()));
      this.failureShown = false;
    } catch (error) {
      logger.warn('自动备份失败', error);
      if (!this.failureShown) {
        this.failureShown = true;
        this.showFailure(error);
      }
    }
  }
}
