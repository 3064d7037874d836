// Reading an export file back. The whole file is checked before anything of the board changes:
// a file that is not JSON, has no list of groups, or holds a record the board cannot show is
// refused as a whole, so a bad file never replaces a good board. Links must be http or https
// (a javascript: or file: link must never reach a web view or the system browser).
import { parseJsonText } from '../app/jsonText';
import type { Group, Webapp } from '../data/types';
import { isWebLink } from '../data/webLink';

export type ImportProblem =
  | { kind: 'notJson'; detail: string }
  | { kind: 'notBoard'; detail: string }
  | { kind: 'badLink'; detail: string };

export type ImportResult = { ok: true; groups: Group[] } | { ok: false; problem: ImportProblem };

type Check = (value: unknown) => boolean;

const isText: Check = (value) => typeof value === 'string';
const isFlag: Check = (value) => typeof value === 'boolean';
const isNumber: Check = (value) => typeof value === 'number' && Number.isFinite(value);
const isWholeNumber: Check = (value) => Number.isInteger(value);
// Sizes are numbers, or the decimal digits the editor's number fields give.
const isSize: Check = (value) => isNumber(value) || (typeof value === 'string' && /^\d*(\.\d+)?$/.test(value));

// The optional fields of a webapp and what each must hold when present.
const webappFields: Record<string, Check> = {
  size: isText,
  width: isSize,
  height: isSize,
  opacity: isNumber,
  uaType: isText,
  useragent: isText,
  icon: isText,
  jsScript: isText,
  defaultBrowser: isFlag,
  accountMultiLabel: isText,
  allowNewTab: isFlag,
  isTop: isFlag,
  x: isWholeNumber,
  y: isWholeNumber,
  lang: isText,
};

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// Why the webapp cannot go onto the board, or null when it can.
function webappProblem(webapp: unknown, where: string): ImportProblem | null {
  if (!isObject(webapp)) return { kind: 'notBoard', detail: `${where} is not an object` };
  if (typeof webapp.label !== 'string' || webapp.label === '') return { kind: 'notBoard', detail: `${where} has no label` };
  if (!isText(webapp.title)) return { kind: 'notBoard', detail: `${where} has no title` };
  if (!isText(webapp.url)) return { kind: 'notBoard', detail: `${where} has no url` };
  if (!isWebLink(webapp.url)) return { kind: 'badLink', detail: `${where}: ${String(webapp.url).slice(0, 200)}` };
  for (const [field, check] of Object.entries(webappFields)) {
    if (field in webapp && webapp[field] !== undefined && !check(webapp[field])) {
      return { kind: 'notBoard', detail: `${where}: ${field} has the wrong type` };
    }
  }
  return null;
}

function groupProblem(group: unknown, where: string, seen: Set<string>): ImportProblem | null {
  if (!isObject(group)) return { kind: 'notBoard', detail: `${where} is not an object` };
  if (typeof group.id !== 'string' || group.id === '') return { kind: 'notBoard', detail: `${where} has no id` };
  // Window labels and the board's lists are built from the group id: it must be unique.
  if (seen.has(group.id)) return { kind: 'notBoard', detail: `${where}: the id ${group.id} is used twice` };
  seen.add(group.id);
  if (!isText(group.name)) return { kind: 'notBoard', detail: `${where} has no name` };
  if ('icon' in group && !isText(group.icon)) return { kind: 'notBoard', detail: `${where}: icon is not text` };
  if (!Array.isArray(group.webapps)) return { kind: 'notBoard', detail: `${where} has no list of webapps` };
  for (const [index, webapp] of group.webapps.entries()) {
    const problem = webappProblem(webapp, `${where}, webapp ${index + 1}`);
    if (problem) return problem;
  }
  return null;
}

// The groups of an export file, taken as they are (ids and labels kept), or why it is refused.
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
  const seen = new Set<string>();
  for (const [index, group] of value.groups.entries()) {
    const problem = groupProblem(group, `group ${index + 1}`, seen);
    if (problem) return { ok: false, problem };
  }
  // Every group is whole; a group written without an icon gets the empty one.
  const groups = (value.groups as Group[]).map((group) => ({ ...group, icon: group.icon ?? '' }));
  return { ok: true, groups };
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
