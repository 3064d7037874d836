// What a save of the webapp editor does to the board's groups: adding appends a new webapp to the
// chosen group (refused when that group already holds the same title); editing takes the webapp
// out of its group and puts the edited record back at its old place, or last into the group
// chosen instead (refused when that group already holds a webapp under its label). Both work on
// a copy of the groups as stored when the save takes its turn.
import { holdsLabel } from './boardMoves';
import type { Group, Webapp } from './types';

export type SaveOutcome =
  | { ok: true; groups: Group[] }
  // A refusal the user is told about, by the text key of its message.
  | { ok: false; message: 'webAppExists' | 'groupNotFound' }
  // A lookup that failed while editing: logged, nothing saved.
  | { ok: false; log: unknown[] };

export function addWebapp(groups: Group[], groupId: string, webapp: Webapp): SaveOutcome {
  const index = groups.findIndex((group) => group.id === groupId);
  if (index < 0) return { ok: false, message: 'groupNotFound' };
  const group = groups[index];
  // The same title in one group is refused as it stands (case and spaces count); another group
  // may hold it.
  if (group.webapps.some((stored) => stored.title === webapp.title)) return { ok: false, message: 'webAppExists' };
  const next = [...groups];
  next[index] = { ...group, webapps: [...group.webapps, webapp] };
  return { ok: true, groups: next };
}

// The webapp under `label` in the group `previousGroupId`, edited by `edit` (which gets the
// stored record) and placed in the group `groupId`.
export interface WebappEdit {
  previousGroupId: string;
  label: string;
  groupId: string;
  edit(stored: Webapp): Webapp;
}

export function editWebapp(groups: Group[], { previousGroupId, label, groupId, edit }: WebappEdit): SaveOutcome {
  const originalGroupIdx = groups.findIndex((group) => group.id === previousGroupId);
  if (originalGroupIdx === -1) {
    return { ok: false, log: ['【编辑】originalGroupIdx === -1', originalGroupIdx, previousGroupId, groups] };
  }
  const previous = groups[originalGroupIdx];
  const originalWebappIdx = previous.webapps.findIndex((webapp) => webapp.label === label);
  if (originalWebappIdx === -1) {
    return { ok: false, log: ['【编辑】originalWebappIdx === -1', originalWebappIdx, label, previous.webapps] };
  }
  const stored = previous.webapps[originalWebappIdx];
  const next = groups.map((group) => ({ ...group, webapps: [...group.webapps] }));
  next[originalGroupIdx].webapps.splice(originalWebappIdx, 1);
  const groupIdx = next.findIndex((group) => group.id === groupId);
  if (groupIdx === -1) {
    return { ok: false, log: ['【编辑】groupIdx === -1', groupIdx, groupId, groups] };
  }
  // The label names the webapp's window, mirror and auto-refresh setting within its group: a
  // second webapp under it there would share them, and a delete would take both.
  if (groupIdx !== originalGroupIdx && holdsLabel(next[groupIdx], stored.label)) return { ok: false, message: 'webAppExists' };
  const edited = edit(stored);
  // Staying in its group keeps the webapp's place; a new group takes it last, under its label.
  if (groupIdx === originalGroupIdx) next[groupIdx].webapps.splice(originalWebappIdx, 0, edited);
  else next[groupIdx].webapps.push(edited);
  return { ok: true, groups: next };
}
