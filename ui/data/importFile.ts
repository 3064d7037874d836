// Reading an export file back. The whole file is checked before anything of the board changes
// (data/boardCheck.ts): a file that is not JSON, has no list of groups, or holds a record the
// board cannot show is refused as a whole, so a bad file never replaces a good board; a webapp
// whose window could not open as written comes with a fresh label or without the refused value,
// and the caller is told which.
import { parseJsonText } from '../base/jsonText';
import { checkGroups, type BoardChange, type BoardProblem } from './boardCheck';
import type { Group, Webapp } from './types';

export type ImportProblem = { kind: 'notJson'; detail: string } | BoardProblem;

export type ImportResult = { ok: true; groups: Group[]; changes: BoardChange[] } | { ok: false; problem: ImportProblem };

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// The groups of an export file, ids and labels kept where a window can be named by them, or why
// the file is refused.
export function readImportFile(text: string): ImportResult {
  let value: unknown;
  try {
    value = parseJsonText(text);
  } catch (error) {
    return { ok: false, problem: { kind: 'notJson', detail: String(error) } };
  }
  if (!isObject(value) || !Array.isArray(value.groups)) {
    return { ok: false, problem: { kind: 'notBoard', detail: 'the file has no list of groups' } };
  }
  const check = checkGroups(value.groups);
  return check.ok ? { ok: true, groups: check.groups, changes: check.changes } : check;
}

// The webapps that bring a page script of their own: a script runs inside every page of the
// site, so the user decides whether a file's scripts come onto the board.
export function webappsWithScripts(groups: Group[]): Webapp[] {
  return groups.flatMap((group) => group.webapps.filter((webapp) => typeof webapp.jsScript === 'string' && webapp.jsScript.trim() !== ''));
}

// The same groups with every page script left out.
export function withoutScripts(groups: Group[]): Group[] {
  return groups.map((group) => ({
    ...group,
    webapps: group.webapps.map((webapp) => ('jsScript' in webapp ? { ...webapp, jsScript: '' } : webapp)),
  }));
}
