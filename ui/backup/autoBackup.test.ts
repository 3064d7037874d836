import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { base64ToBytes } from '../platform/bytes';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import { renderHook } from '../testing/renderHook';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { waitSteps } from './backupSchedule';

const hour = 3600 * 1000;
const day = 24 * hour;

let platform: FakePlatform;
let folder: string;
let lines: ConsoleLine[];
let shown: unknown[];
let AutoBackup: typeof import('./autoBackup').AutoBackup;

const board = { groups: [{ id: 'search', name: 'search', icon: 'search', webapps: [{ label: 'google', title: 'Google', url: 'https://www.google.com/' }] }], runFirst: true, version: '1.0.0' };

beforeEach(async () => {
  vi.useFakeTimers({ now: new Date(2025, 3, 9, 15, 5, 7) });
  vi.resetModules();
  ({ AutoBackup } = await import('./autoBackup'));
  folder = mkdtempSync(join(tmpdir(), 'quenda-backup-'));
  platform = installFakePlatform(new Map([['.quenda.bin', new Map<string, unknown>([['apps', board]])]]));
  // The path service and the file-system plug-in on the real disk.
  platform.bridge.on('path:join', ({ paths }) => join(...(paths as string[])));
  platform.bridge.on('fs:write_file', ({ path, data }) => writeFileSync(String(path), base64ToBytes(String(data))));
  lines = captureConsole();
  shown = [];
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  platform.bridge.remove();
  localStorage.clear();
  rmSync(folder, { recursive: true, force: true });
});

const files = () => readdirSync(folder).sort();
const service = () => new AutoBackup((error) => shown.push(error));
const settings = (backupInterval: number, backupDir = folder) => ({ isBackup: true, backupDir, backupInterval });

describe('backup wait', () => {
  it('waits the thirty-day choice in steps a timer can take', () => {
    expect(waitSteps(2_592_000_000)).toEqual([2_147_483_647, 444_516_353]);
    expect(waitSteps(3_600_000)).toEqual([3_600_000]);
    expect(waitSteps(0)).toEqual([0]);
  });

  it('makes the first thirty-day backup thirty days after the start, and none before', async () => {
    service().arm(settings(2_592_000), true);
    await vi.advanceTimersByTimeAsync(1000);
    expect(files()).toEqual([]);
    await vi.advanceTimersByTimeAsync(30 * day - 1000 - 1);
    expect(files()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(files()).toHaveLength(1);
  });
});

describe('auto-backup', () => {
  it('writes the export file of the board under the export name as it stands, every interval, keeping the older files', async () => {
    service().arm(settings(3600), true);
    await vi.advanceTimersByTimeAsync(hour);
    const [first] = files();
    expect(first).toMatch(/^Quenda_.*_.*\.json$/);
    expect(first).not.toMatch(/\.json\.json$/);
    expect(first).toBe(`Quenda_${new Date().toLocaleDateString().replace(/\//g, '-')}_${new Date().toLocaleTimeString().replace(/:/g, '-')}.json`);
    expect(readFileSync(join(folder, first), 'utf8')).toBe(JSON.stringify({ groups: board.groups }, null, 2));
    await vi.advanceTimersByTimeAsync(2 * hour);
    expect(files()).toHaveLength(3);
  });

  it('arms nothing while it is off or the folder is blank', async () => {
    service().arm({ isBackup: false, backupDir: folder, backupInterval: 3600 }, true);
    service().arm(settings(3600, '   '), true);
    await vi.advanceTimersByTimeAsync(3 * hour);
    expect(platform.commands()).not.toContain('fs:write_file');
  });

  it('goes on from the last backup after a restart, and backs up at once when one fell due meanwhile', async () => {
    service().arm(settings(3600), true);
    await vi.advanceTimersByTimeAsync(hour);
    expect(files()).toHaveLength(1);
    // The program ends 50 minutes later and starts again: the next backup comes 10 minutes on.
    await vi.advanceTimersByTimeAsync(50 * 60 * 1000);
    const restarted = service();
    restarted.arm(settings(3600), false);
    await vi.advanceTimersByTimeAsync(10 * 60 * 1000 - 1);
    expect(files()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(files()).toHaveLength(2);
    // Away for three hours: the backup that fell due comes at once.
    restarted.cancel();
    vi.setSystemTime(Date.now() + 3 * hour);
    service().arm(settings(3600), false);
    await vi.advanceTimersByTimeAsync(0);
    expect(files()).toHaveLength(3);
  });

  it('a change cancels the pending backup: from daily to hourly a minute before the daily one, the first comes an hour later', async () => {
    const backups = service();
    backups.arm(settings(86400), true);
    await vi.advanceTimersByTimeAsync(day - 60 * 1000);
    backups.arm(settings(3600), true);
    await vi.advanceTimersByTimeAsync(hour - 1);
    expect(files()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(files()).toHaveLength(1);
  });

  it('shows a failing backup once, logs every failure, and goes on', async () => {
    const backups = service();
    backups.arm(settings(3600, join(folder, 'missing')), true);
    await vi.advanceTimersByTimeAsync(3 * hour);
    expect(lines.filter((line) => line.values[1] === '自动备份失败')).toHaveLength(3);
    expect(shown).toHaveLength(1);
    // The folder is picked again: a failure would be shown again, and the backups go on.
    backups.arm(settings(3600), true);
    await vi.advanceTimersByTimeAsync(hour);
    expect(files()).toHaveLength(1);
  });
});

// The service as the home screen runs it, over the settings in local storage.
describe('auto-backup of the main page', () => {
  const minute = 60 * 1000;

  async function pageLoads() {
    const { useAutoBackup } = await import('./useAutoBackup');
    const { writeLocalState } = await import('../base/localState');
    return { page: renderHook(() => useAutoBackup()), writeLocalState };
  }

  it('a page loaded 20 minutes after the last hourly backup backs up 40 minutes later, not an hour later', async () => {
    localStorage.setItem('isBackup', 'true');
    localStorage.setItem('backupDir', JSON.stringify(folder));
    localStorage.setItem('backupInterval', '3600');
    localStorage.setItem('lastBackupTime', JSON.stringify(Date.now() - 20 * minute));
    const { page, writeLocalState } = await pageLoads();
    await vi.advanceTimersByTimeAsync(40 * minute - 1);
    expect(files()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(files()).toHaveLength(1);

    // A change of a setting on this page starts the wait afresh: two hours from the change.
    await vi.advanceTimersByTimeAsync(30 * minute);
    writeLocalState('backupInterval', 7200);
    await vi.advanceTimersByTimeAsync(2 * hour - 1);
    expect(files()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(files()).toHaveLength(2);
    page.unmount();
  });
});
