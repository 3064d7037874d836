// Board data from outside the program (an imported export or backup file, the downloaded
// catalogue) is read through this one checker before any of it reaches the board.
//
// What the board cannot show at all (a group without an id or a list of webapps, one group id
// twice, a webapp without a label, title or link, a link that is not http(s), a field of the
// wrong type) refuses the data as a whole, or only leaves that group or webapp out where the
// caller asks so; data that is no list of groups is always refused. What only keeps a webapp's
// window from opening is mended, so that nothing of a user's backup is lost:
// - a window is named "qd-" + group id + "-" + label, and the native side takes only letters,
//   digits, "-", "/", ":" and "_" in a window label and refuses a second window of one label; a
//   group id or label it would refuse, an empty label, a label with a "/" (a label also names a
//   browsing-data directory), or a label whose window label another webapp already makes (a
//   label twice in a group; "a" + "b-c" beside "a-b" + "c") gets a fresh UUID v4;
// - a width or height that is no whole positive pixel count, a position that is no 32-bit
//   whole number, an opacity outside 0.1..1, a size or user-agent preset that does not exist
//   and an account label that cannot name a directory are taken as missing, so the window opens
//   at its preset's size, the default place, full opacity, with the default user agent or its
//   own browsing data.
// Each mend is reported, so the user can be told which webapps changed and why.
import { v4 as uuidv4 } from 'uuid';
import { findDeviceSizePreset, findUserAgentPreset } from './presets';
import type { Group, Webapp } from './types';
import { webappWindowLabel } from './windowLabels';
import { isWebLink } from './webLink';

export type BoardProblem = { kind: 'notBoard'; detail: string } | { kind: 'badLink'; detail: string };

// The fields of a webapp that a mend may change; `label` stands for a fresh label, every other
// field for a value left out. A group whose id had to change reports `id`.
export type MendedField = 'id' | 'label' | 'size' | 'width' | 'height' | 'x' | 'y' | 'opacity' | 'uaType' | 'accountMultiLabel';

export interface BoardChange {
  // The group's name, and the webapp's title (absent for a change of the group itself).
  group: string;
  title?: string;
  fields: MendedField[];
}

export type BoardCheck =
  | { ok: true; groups: Group[]; changes: BoardChange[]; dropped: string[] }
  | { ok: false; problem: BoardProblem };

export interface CheckOptions {
  // What becomes of a group or webapp the board cannot show at all: the whole data refused (an
  // import: a file is taken whole or not at all), or that group or webapp left out with the
  // reason in `dropped` (the catalogue, where one bad entry of the server's must not cost the
  // user the rest).
  badEntries?: 'refuse' | 'drop';
  // What becomes of a group or webapp whose id or label cannot name a window: a fresh one
  // (an import: the user's webapp stays), or nothing (the catalogue, whose labels are the
  // identities that the catalogue merge matches: a fresh one at every load would add the entry
  // anew each time).
  badNames?: 'fresh' | 'drop';
  freshName?: () => string;
}

type Check = (value: unknown) => boolean;

const isText: Check = (value) => typeof value === 'string';
const isFlag: Check = (value) => typeof value === 'boolean';

// The optional fields whose wrong type refuses the data.
const typedFields: Record<string, Check> = {
  size: isText,
  uaType: isText,
  useragent: isText,
  icon: isText,
  jsScript: isText,
  defaultBrowser: isFlag,
  accountMultiLabel: isText,
  allowNewTab: isFlag,
  isTop: isFlag,
  lang: isText,
};

const int32Max = 2 ** 31 - 1;
const int32Min = -(2 ** 31);

// A width or height the window can take: a number, or the decimal digits the editor's number
// fields give, that rounds to a whole number of pixels from 1 to the native side's 32-bit limit.
function usableSize(value: unknown): boolean {
  let pixels: number;
  if (typeof value === 'number') pixels = value;
  else if (typeof value === 'string' && /^\d+(\.\d+)?$/.test(value)) pixels = Number(value);
  else return false;
  return Number.isFinite(pixels) && Math.round(pixels) >= 1 && Math.round(pixels) <= int32Max;
}

// An account label names the directory of the window's browsing data: the native side takes one
// plain directory name (not "." or "..", no "/", "\\" or NUL), which the file system allows up
// to 255 bytes.
function usableAccount(value: unknown): boolean {
  if (typeof value !== 'string') return false;
  const name = value.trim();
  if (name === '') return true;
  return name !== '.' && name !== '..' && !/[/\\\0]/.test(name) && new TextEncoder().encode(name).length <= 255;
}

// A preset key the launcher cannot find would keep the window from opening where the record does
// not give what the preset stands for; without it the launcher takes its default preset.
const knownSize: Check = (value) => value === '' || findDeviceSizePreset(value as string) !== undefined;
const knownUserAgent: Check = (value) => value === '' || findUserAgentPreset(value as string) !== undefined;

const repairedFields: [Exclude<MendedField, 'id' | 'label'>, Check][] = [
  ['size', knownSize],
  ['width', usableSize],
  ['height', usableSize],
  ['x', (value) => Number.isInteger(value) && (value as number) >= int32Min && (value as number) <= int32Max],
  ['y', (value) => Number.isInteger(value) && (value as number) >= int32Min && (value as number) <= int32Max],
  ['opacity', (value) => typeof value === 'number' && value >= 0.1 && value <= 1],
  ['uaType', knownUserAgent],
  ['accountMultiLabel', usableAccount],
];

// The characters the native side allows in a window label.
export function isWindowLabel(text: string): boolean {
  return /^[A-Za-z0-9\-/:_]+$/.test(text);
}

// A webapp's label also names the directory of its browsing data while it has no account label
// of its own, which takes no "/".
function isWebappLabel(text: string): boolean {
  return isWindowLabel(text) && !text.includes('/');
}

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// Why the webapp cannot go onto the board at all, or null when it can.
function webappProblem(webapp: unknown, where: string): BoardProblem | null {
  if (!isObject(webapp)) return { kind: 'notBoard', detail: `${where} is not an object` };
  if (typeof webapp.label !== 'string') return { kind: 'notBoard', detail: `${where} has no label` };
  if (!isText(webapp.title)) return { kind: 'notBoard', detail: `${where} has no title` };
  if (!isText(webapp.url)) return { kind: 'notBoard', detail: `${where} has no url` };
  if (!isWebLink(webapp.url)) return { kind: 'badLink', detail: `${where}: ${String(webapp.url).slice(0, 200)}` };
  for (const [field, check] of Object.entries(typedFields)) {
    if (field in webapp && webapp[field] !== undefined && !check(webapp[field])) {
      return { kind: 'notBoard', detail: `${where}: ${field} has the wrong type` };
    }
  }
  return null;
}

// Why the group cannot go onto the board at all (its webapps aside), or null when it can.
function groupProblem(group: unknown, where: string, seen: Set<string>): BoardProblem | null {
  if (!isObject(group)) return { kind: 'notBoard', detail: `${where} is not an object` };
  if (typeof group.id !== 'string' || group.id === '') return { kind: 'notBoard', detail: `${where} has no id` };
  // The board's lists and every operation on a group find it by its id: it must be unique.
  if (seen.has(group.id)) return { kind: 'notBoard', detail: `${where}: the id ${group.id} is used twice` };
  if (!isText(group.name)) return { kind: 'notBoard', detail: `${where} has no name` };
  if ('icon' in group && group.icon !== undefined && !isText(group.icon)) return { kind: 'notBoard', detail: `${where}: icon is not text` };
  if (!Array.isArray(group.webapps)) return { kind: 'notBoard', detail: `${where} has no list of webapps` };
  seen.add(group.id);
  return null;
}

// The groups and webapps the board can show, or the first problem when problems refuse.
function soundGroups(value: unknown[], badEntries: 'refuse' | 'drop', dropped: string[]): Group[] | BoardProblem {
  const seen = new Set<string>();
  const groups: Group[] = [];
  for (const [index, group] of value.entries()) {
    const where = `group ${index + 1}`;
    const problem = groupProblem(group, where, seen);
    if (problem) {
      if (badEntries === 'refuse') return problem;
      dropped.push(problem.detail);
      continue;
    }
    const sound = group as Group;
    const webapps: Webapp[] = [];
    for (const [position, webapp] of sound.webapps.entries()) {
      const trouble = webappProblem(webapp, `${where}, webapp ${position + 1}`);
      if (trouble) {
        if (badEntries === 'refuse') return trouble;
        dropped.push(trouble.detail);
        continue;
      }
      webapps.push(webapp);
    }
    groups.push({ ...sound, webapps });
  }
  return groups;
}

// Checks a list of groups from outside and gives it back mended, with what was mended; or
// refuses it as a whole. The groups given are not changed.
export function checkGroups(value: unknown, options: CheckOptions = {}): BoardCheck {
  const { badEntries = 'refuse', badNames = 'fresh', freshName = uuidv4 } = options;
  if (!Array.isArray(value)) return { ok: false, problem: { kind: 'notBoard', detail: 'the board has no list of groups' } };
  const dropped: string[] = [];
  const sound = soundGroups(value, badEntries, dropped);
  if (!Array.isArray(sound)) return { ok: false, problem: sound };

  const changes: BoardChange[] = [];
  const groups: Group[] = [];
  // Window labels already made by an earlier webapp of the board, and group ids taken.
  const windowLabels = new Set<string>();
  const groupIds = new Set(sound.map((group) => group.id));
  for (const stored of sound) {
    let id = stored.id;
    if (!isWindowLabel(id)) {
      if (badNames === 'drop') {
        dropped.push(`the group id ${id} cannot name a window`);
        continue;
      }
      do id = freshName();
      while (groupIds.has(id));
      groupIds.add(id);
      changes.push({ group: stored.name, fields: ['id'] });
    }
    const webapps: Webapp[] = [];
    for (const original of stored.webapps) {
      const webapp: Webapp = { ...original };
      const fields: MendedField[] = [];
      if (!isWebappLabel(webapp.label) || windowLabels.has(webappWindowLabel(id, webapp.label))) {
        if (badNames === 'drop') {
          dropped.push(`the label "${webapp.label}" in group ${id} cannot name a window of its own`);
          continue;
        }
        do webapp.label = freshName();
        while (windowLabels.has(webappWindowLabel(id, webapp.label)));
        fields.push('label');
      }
      windowLabels.add(webappWindowLabel(id, webapp.label));
      for (const [field, usable] of repairedFields) {
        if (field in webapp && webapp[field] !== undefined && !usable(webapp[field])) {
          delete webapp[field];
          fields.push(field);
        }
      }
      if (fields.length > 0) changes.push({ group: stored.name, title: webapp.title || webapp.url, fields });
      webapps.push(webapp);
    }
    // Every group is whole; a group written without an icon gets the empty one.
    groups.push({ ...stored, id, icon: stored.icon ?? '', webapps });
  }
  return { ok: true, groups, changes, dropped };
}
