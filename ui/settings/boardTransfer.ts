// Export and import of the board through the file dialogs. The export writes the `ExportFile`
// where the user chose; the import reads a file the user picked and checks it whole before the
// caller may replace the board with it.
import type { BoardChange } from '../data/boardCheck';
import type { AppsRecord, Group } from '../data/types';
import * as dialog from '../platform/dialog';
import { readTextFile, writeFile } from '../platform/fs';
import { exportFileBytes, exportFileName } from '../data/exportFile';
import { readImportFile, type ImportProblem } from '../data/importFile';

// Asks where to save, then writes the board there. False when the user chose nothing; a failed
// write rejects with the plug-in's reason.
export async function exportBoard(getApps: () => Promise<AppsRecord | null>, when = new Date()): Promise<boolean> {
  const name = exportFileName(when);
  const path = await dialog.save({ defaultPath: name, filters: [{ name, extensions: ['json'] }] });
  if (!path) return false;
  await writeFile(path, exportFileBytes(await getApps()));
  return true;
}

export type PickedBoard =
  | { kind: 'cancelled' }
  | { kind: 'unreadable'; error: unknown }
  | { kind: 'refused'; problem: ImportProblem }
  // The board to take, and what the checks mended in it.
  | { kind: 'board'; groups: Group[]; changes: BoardChange[] };

// Lets the user pick an export file and reads it; nothing of the board changes here.
export async function pickBoardFile(): Promise<PickedBoard> {
  const path = await dialog.open({ directory: false, multiple: false, filters: [{ name: 'JSON', extensions: ['json'] }] });
  if (typeof path !== 'string' || path === '') {
    console.log('No file selected or file has no path');
    return { kind: 'cancelled' };
  }
  let text: string;
  try {
    text = await readTextFile(path);
  } catch (error) {
    return { kind: 'unreadable', error };
  }
  const read = readImportFile(text);
  return read.ok ? { kind: 'board', groups: read.groups, changes: read.changes } : { kind: 'refused', problem: read.problem };
}
