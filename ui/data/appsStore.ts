// The board's record (`apps` in the store file) and every change made to it. Each change reads
// the record afresh, writes it back whole (saved at once), mirrors the changed webapps into local
// storage under their window labels, rewrites the group choices of the editors, and runs after
// any change already under way in this or another page (see serialise.ts).
import { writeLocalState } from '../base/localState';
import { logger } from '../base/logger';
import { markStart } from '../base/startMarks';
import { storeFile } from '../base/storeFile';
import { moveGroup, moveTile } from './boardMoves';
import * as saves from './saveWebapp';
import { serialise } from './serialise';
import type { AppsRecord, CategoryOption, Group, Webapp } from './types';
import { webappWindowLabel } from './windowLabels';

export const appsKey = 'apps';
export const categoriesKey = 'quenda-customCategories';

// Receives the record after a change (or the initialisation): a component's own `apps`.
export type AppliedRecord = (record: AppsRecord) => void;

type Mirror = { mode: 'all' } | { mode: 'single'; groupId: string; label: string };

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// A record damaged by hand still reads as a board: what is not a group or a webapp is skipped,
// so no change fails on it and the user can go on (or reset).
function asRecord(value: unknown): AppsRecord | null {
  if (!isObject(value)) return null;
  const groups = (Array.isArray(value.groups) ? value.groups : []).filter(isObject).map((group) => ({
    ...group,
    webapps: (Array.isArray(group.webapps) ? group.webapps : []).filter(isObject),
  }));
  return { ...value, groups } as AppsRecord;
}

// The stored record, or null (with a console error) when there is none.
export async function getApps(): Promise<AppsRecord | null> {
  const record = asRecord(await storeFile.get(appsKey));
  if (!record) console.error('【获取】APP 数据不存在');
  return record;
}

// Every webapp of the board, each logged; only the entries whose text differs are written, so the
// tiles and toolbars reading the others are not told of a change that is none.
function mirrorAll(record: AppsRecord): void {
  for (const group of record.groups) {
    for (const webapp of group.webapps) {
      const key = webappWindowLabel(group.id, webapp.label);
      logger.info('【APP】setAppsToLocalStorage all', key, webapp);
      writeLocalState(key, webapp, { unlessSame: true });
    }
  }
}

function mirrorSingle(record: AppsRecord, groupId: string, label: string): void {
  const group = record.groups.find((candidate) => candidate.id === groupId);
  const webapp = group?.webapps.find((candidate) => candidate.label === label);
  if (!webapp) return;
  const key = webappWindowLabel(groupId, label);
  logger.info('【APP】setAppsToLocalStorage single', key, webapp);
  writeLocalState(key, webapp);
}

export function categoryOptions(record: AppsRecord): CategoryOption[] {
  return record.groups.map((group) => ({ label: group.name, value: group.id }));
}

// Steps after the write: the mirror, the group choices, the caller's `apps`.
function publish(record: AppsRecord, mirror: Mirror, applied?: AppliedRecord): void {
  markStart('board-ready');
  if (mirror.mode === 'all') mirrorAll(record);
  else mirrorSingle(record, mirror.groupId, mirror.label);
  writeLocalState(categoriesKey, categoryOptions(record));
  applied?.(record);
}

interface Change {
  // The new record, or null when the change leaves the stored one as it is.
  build(record: AppsRecord): AppsRecord | null;
  mirror: Mirror;
  // Written after the record was stored, before the mirror.
  beforeMirror?(record: AppsRecord): void;
  log?(record: AppsRecord): void;
}

// One change of a stored record; nothing happens when there is no record or the change has
// nothing to do. A failing store call ends the change there, with the store's error.
function applyChange(change: Change, applied?: AppliedRecord): Promise<AppsRecord | null> {
  return serialise(async () => {
    const stored = await getApps();
    if (!stored) return null;
    const next = change.build(stored);
    if (!next) return null;
    await storeFile.set(appsKey, next);
    change.beforeMirror?.(next);
    publish(next, change.mirror, applied);
    change.log?.(next);
    return next;
  });
}

function mapWebapps(groups: Group[], groupId: string, label: string, update: (webapp: Webapp) => Webapp): Group[] {
  return groups.map((group) =>
    group.id !== groupId
      ? group
      : { ...group, webapps: group.webapps.map((webapp) => (webapp.label === label ? update(webapp) : webapp)) },
  );
}

export function setGroups(groups: Group[], applied?: AppliedRecord) {
  return applyChange({ build: (record) => ({ ...record, groups }), mirror: { mode: 'all' } }, applied);
}

// Removes from the group every webapp with that label or, given `occurrence`, only the webapp
// under that label that comes `occurrence` places after the first (0: the first): a board from
// an older store or a backup may hold two under one label, and the user deletes the one chosen.
export function removeWebapp(groupId: string, label: string, occurrence?: number, applied?: AppliedRecord) {
  const remaining = (webapps: Webapp[]) => {
    let seen = -1;
    return webapps.filter((webapp) => webapp.label !== label || (occurrence !== undefined && ++seen !== occurrence));
  };
  return applyChange(
    {
      build: (record) => ({
        ...record,
        groups: record.groups.map((group) => (group.id !== groupId ? group : { ...group, webapps: remaining(group.webapps) })),
      }),
      mirror: { mode: 'all' },
      beforeMirror: (record) => console.log('removeWebapp', groupId, label, record),
    },
    applied,
  );
}

export function updateWebappOpacity(groupId: string, label: string, opacity: number, applied?: AppliedRecord) {
  return applyChange(
    {
      build: (record) => ({ ...record, groups: mapWebapps(record.groups, groupId, label, (w) => ({ ...w, opacity })) }),
      mirror: { mode: 'single', groupId, label },
      log: (record) => logger.info('【APP】更新 opacity', record),
    },
    applied,
  );
}

export function updateWebappIsTop(groupId: string, label: string, isTop: boolean, applied?: AppliedRecord) {
  return applyChange(
    {
      build: (record) => ({ ...record, groups: mapWebapps(record.groups, groupId, label, (w) => ({ ...w, isTop })) }),
      mirror: { mode: 'single', groupId, label },
      log: (record) => logger.info('【APP】更新 isTop', record),
    },
    applied,
  );
}

// Replaces the webapps named by `label` by the given one. The mirror looks for the old label: a
// record stored under a new label is not mirrored by this change.
export function updateWebapp(groupId: string, label: string, webapp: Webapp, applied?: AppliedRecord) {
  return applyChange(
    {
      build: (record) => ({ ...record, groups: mapWebapps(record.groups, groupId, label, () => webapp) }),
      mirror: { mode: 'single', groupId, label },
      log: (record) => logger.info('【APP】更新 webapp', record),
    },
    applied,
  );
}

// Where a window was left: only `x` and `y` change, on the record as stored at this moment, so
// nothing that another page changed since the window opened is written back over.
export function updateWebappPosition(groupId: string, label: string, x: number, y: number, applied?: AppliedRecord) {
  return applyChange(
    {
      build: (record) => ({ ...record, groups: mapWebapps(record.groups, groupId, label, (w) => ({ ...w, x, y })) }),
      mirror: { mode: 'single', groupId, label },
      log: (record) => logger.info('【APP】更新 webapp', record),
    },
    applied,
  );
}

export type MoveOutcome =
  // The record as written, or null when nothing changed.
  | { ok: true; record: AppsRecord | null }
  // Refused (nothing written); the user is told by the text key of the message.
  | { ok: false; message: 'webAppExists' };

// A tile dragged from one flat position of the board and dropped at another. The new order is
// computed from the record as stored when the move takes its turn, so an opacity, pin or position
// that a toolbar page saved while the drag went on stays. A group that holds the tile's label
// already refuses it.
export async function moveWebapp(from: number, to: number, applied?: AppliedRecord): Promise<MoveOutcome> {
  const refusal: { message?: 'webAppExists' } = {};
  const record = await applyChange(
    {
      build: (stored) => {
        const move = moveTile(stored.groups, from, to);
        if (!move) return null;
        if (!move.ok) {
          refusal.message = move.message;
          return null;
        }
        console.log('【新groups】', move.groups);
        return { ...stored, groups: move.groups };
      },
      mirror: { mode: 'all' },
    },
    applied,
  );
  return refusal.message ? { ok: false, message: refusal.message } : { ok: true, record };
}

export type WebappSaveOutcome =
  // The record as written, or null when there was no record to change.
  | { ok: true; record: AppsRecord | null }
  // Refused (nothing written); the user is told by the text key of the message.
  | { ok: false; message: 'webAppExists' | 'groupNotFound' }
  // A lookup that failed while editing (nothing written); the lines to log.
  | { ok: false; log: unknown[] };

// A save of the webapp editor, computed from the record as stored when it takes its turn, so a
// pin, opacity or position that a toolbar page saved while the editor was open stays.
async function saveWebapp(save: (groups: Group[]) => saves.SaveOutcome, applied?: AppliedRecord): Promise<WebappSaveOutcome> {
  const refused: { outcome?: Exclude<saves.SaveOutcome, { ok: true }> } = {};
  const record = await applyChange(
    {
      build: (stored) => {
        const outcome = save(stored.groups);
        if (!outcome.ok) {
          refused.outcome = outcome;
          return null;
        }
        return { ...stored, groups: outcome.groups };
      },
      mirror: { mode: 'all' },
    },
    applied,
  );
  return refused.outcome ?? { ok: true, record };
}

// A new webapp, last in the group `groupId`; refused when that group holds its title already.
export function addWebapp(groupId: string, webapp: Webapp, applied?: AppliedRecord): Promise<WebappSaveOutcome> {
  return saveWebapp((groups) => saves.addWebapp(groups, groupId, webapp), applied);
}

// An edited webapp, at its place or last in the group it moves to (see saveWebapp.ts).
export function editWebapp(edit: saves.WebappEdit, applied?: AppliedRecord): Promise<WebappSaveOutcome> {
  return saveWebapp((groups) => saves.editWebapp(groups, edit), applied);
}

// The group at `index` swaps places with its neighbour above (-1) or below (+1), on the record as
// stored when the move takes its turn; without such a neighbour nothing changes.
export function updateGroupPosition(index: number, direction: -1 | 1, applied?: AppliedRecord) {
  return applyChange(
    {
      build: (record) => {
        const groups = moveGroup(record.groups, index, direction);
        return groups && { ...record, groups };
      },
      mirror: { mode: 'all' },
    },
    applied,
  );
}

export function addGroup(group: Group, applied?: AppliedRecord) {
  return applyChange({ build: (record) => ({ ...record, groups: [group, ...record.groups] }), mirror: { mode: 'all' } }, applied);
}

// An empty icon keeps the group's icon.
export function updateGroup(groupId: string, name: string, icon: string, applied?: AppliedRecord) {
  return applyChange(
    {
      build: (record) => ({
        ...record,
        groups: record.groups.map((group) =>
          group.id !== groupId ? group : { ...group, name, ...(icon !== '' ? { icon } : {}) },
        ),
      }),
      mirror: { mode: 'all' },
      log: (record) => logger.info('【APP】更新 group name', record),
    },
    applied,
  );
}

export function removeGroup(groupId: string, applied?: AppliedRecord) {
  return applyChange(
    {
      build: (record) => ({ ...record, groups: record.groups.filter((group) => group.id !== groupId) }),
      mirror: { mode: 'all' },
      log: (record) => logger.info('【APP】删除 group', record),
    },
    applied,
  );
}

// Merges a catalogue into a board. A catalogue label is one identity across the whole board:
// where the board holds it, its first occurrence is replaced in place by the catalogue entry;
// otherwise the entry goes to the end of the group of the catalogue group's id, or to a new group
// at the end of the board.
export function mergeCatalogue(board: Group[], catalogue: Group[]): Group[] {
  const groups = board.map((group) => ({ ...group, webapps: [...group.webapps] }));
  for (const catalogueGroup of catalogue) {
    for (const entry of catalogueGroup.webapps) {
      let replaced = false;
      for (const group of groups) {
        const index = group.webapps.findIndex((webapp) => webapp.label === entry.label);
        if (index >= 0) {
          group.webapps[index] = { ...entry };
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
      const home = groups.find((group) => group.id === catalogueGroup.id);
      if (home) home.webapps.push({ ...entry });
      else groups.push({ id: catalogueGroup.id, name: catalogueGroup.name, icon: catalogueGroup.icon, webapps: [{ ...entry }] });
    }
  }
  return groups;
}

// Merges the catalogue into the board ("Update Website", and the seeding of a new board). The
// catalogue is fetched before the change takes its turn, so a slow download never holds up the
// other pages' changes.
export async function resetGroups(applied?: AppliedRecord): Promise<AppsRecord> {
  const catalogue = await loadCatalogue();
  return serialise(async () => {
    const stored = await getApps();
    const next: AppsRecord = {
      groups: mergeCatalogue(stored?.groups ?? [], catalogue),
      runFirst: true,
      version: typeof stored?.version === 'string' ? stored.version : '1.0.0',
    };
    await storeFile.set(appsKey, next);
    publish(next, { mode: 'all' }, applied);
    logger.info('【APP】初始化 groups', next);
    return next;
  });
}

// The catalogue with its built-in copy comes in only when a board is seeded, merged or reset: a
// toolbar page, which only saves its own webapp, never loads it.
async function loadCatalogue(): Promise<Group[]> {
  return (await import('./catalogue')).loadCatalogue();
}

// How the page loads itself anew (a test stands in for it; jsdom cannot reload).
export const pageControl = {
  reload(): void {
    window.location.reload();
  },
};

// Replaces the board by the catalogue and loads the page anew. With no stored record nothing is
// written, and the reloaded page seeds the board.
export async function resetApp(applied?: AppliedRecord): Promise<void> {
  const catalogue = await loadCatalogue();
  if (catalogue.length === 0) return;
  await setGroups(catalogue, applied);
  pageControl.reload();
}

let initialisation: Promise<AppsRecord | null> | undefined;
let initialised = false;

// Brings the board up once per page: a merged record is mirrored whole (so every webapp window
// finds its record, also one whose entry was removed by hand); a missing record is seeded from
// the catalogue. A record that was never merged (no `runFirst`) gets the catalogue merged in as
// well, keeping the user's own groups, so the board is never left empty. The main page starts it
// before it renders anything (a new installation then fetches the catalogue at once), or else its
// home screen does when first laid out; either way it runs once. Settles with the board.
export function startInitialisation(): Promise<AppsRecord | null> {
  initialisation ??= initialise();
  return initialisation;
}

async function initialise(): Promise<AppsRecord | null> {
  // The read and the mirror of a merged board take their turn with the changes of every page:
  // a change saved while the read is under way is never mirrored over by the record as read.
  const record = await serialise(async () => {
    const read = await getApps();
    markStart('store-read');
    if (read && read.runFirst === true) publish(read, { mode: 'all' });
    return read;
  });
  let board: AppsRecord | null = record;
  if (!record) {
    console.log('【初始化】APP 不存在，重置 groups');
    board = await resetGroups();
  } else if (record.runFirst !== true) {
    console.log('【初始化】APP 未合并目录，合并 groups');
    board = await resetGroups();
  }
  console.log('【初始化】APP', record);
  return board;
}

// The home screen's `apps` gets the board once it is up; only the first component that asks
// gets it.
export async function initialiseApps(applied?: AppliedRecord): Promise<void> {
  if (initialised) return;
  initialised = true;
  const board = await startInitialisation();
  if (board) applied?.(board);
}
