// How the board's order changes when the user drags a tile or moves a group, computed on the
// groups as they stand at that moment. Positions are flat positions of the board list (see
// home/board/boardList.ts): for each group its header, then one item per webapp.
//   header of group g          W + g
//   tile j of group g          W + g + 1 + j
// where W is the number of webapps in the groups before g.
import type { Group, Webapp } from './types';

// A label is the identity of a webapp's window, of its mirrored record and of its auto-refresh
// setting within its group, so a group never takes in a second webapp under a label it holds.
export function holdsLabel(group: Group, label: string): boolean {
  return group.webapps.some((webapp) => webapp?.label === label);
}

// The webapp at a flat position, or null for a header or a position outside the list.
export function tileAt(groups: Group[], position: number): { groupIndex: number; tileIndex: number } | null {
  if (!Number.isInteger(position) || position < 0) return null;
  let start = 0;
  for (let groupIndex = 0; groupIndex < groups.length; groupIndex++) {
    const count = groups[groupIndex].webapps.length;
    const tileIndex = position - start - 1;
    if (tileIndex >= 0 && tileIndex < count) return { groupIndex, tileIndex };
    start += count + 1;
  }
  return null;
}

export type TileMove =
  | { ok: true; groups: Group[] }
  // Refused; the user is told by the text key of the message.
  | { ok: false; message: 'webAppExists' };

// The groups after a tile was dragged from `from` and dropped so that it stands at `to` (its
// place in the list after the drop); null when the drop changes nothing. The place of the drop
// is read from the items before `to` in the list without the moved tile: the last header among
// them names the group, and its tiles among them count the place in that group. A drop into
// another group that already holds the tile's label is refused (most likely the same site
// dropped where it already is, as the catalogue lists some sites in two groups).
export function moveTile(groups: Group[], from: number, to: number): TileMove | null {
  if (from === to || !Number.isInteger(to) || to <= 0) return null;
  const source = tileAt(groups, from);
  if (!source) return null;

  const next = groups.map((group) => ({ ...group, webapps: [...group.webapps] }));
  const [moved] = next[source.groupIndex].webapps.splice(source.tileIndex, 1);

  let target = -1;
  let place = 0;
  let counted = 0;
  for (let groupIndex = 0; groupIndex < next.length && counted < to; groupIndex++) {
    target = groupIndex;
    counted++;
    const take = Math.min(next[groupIndex].webapps.length, to - counted);
    place = take;
    counted += take;
  }
  if (target < 0) return null;
  if (target !== source.groupIndex && moved && holdsLabel(next[target], moved.label)) return { ok: false, message: 'webAppExists' };
  next[target].webapps.splice(place, 0, moved as Webapp);
  return { ok: true, groups: next };
}

// The groups after the group at `index` swapped places with its neighbour above (-1) or below
// (+1); null when there is no such neighbour.
export function moveGroup(groups: Group[], index: number, direction: -1 | 1): Group[] | null {
  const neighbour = index + direction;
  if (index < 0 || index >= groups.length || neighbour < 0 || neighbour >= groups.length) return null;
  const next = [...groups];
  [next[index], next[neighbour]] = [next[neighbour], next[index]];
  return next;
}
