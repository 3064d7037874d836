// The board as one sortable list: for each group, its header followed by one item per webapp.
// Hidden items (the search group's tiles, tiles beyond a row limit, tiles a search filters out)
// stay in the list, so a flat position never depends on what is shown:
//   header of group g          W + g
//   tile j of group g          W + g + 1 + j
// where W is the number of webapps in the groups before g. How a drop changes the order is the
// apps store's (data/boardMoves.ts).
import type { Group } from '../../data/types';

export type BoardItem =
  | { kind: 'header'; id: string; groupIndex: number }
  // `occurrence`: how many tiles of the group with the same label come before this one.
  | { kind: 'tile'; id: string; groupIndex: number; tileIndex: number; occurrence: number };

// Every item of the board in list order, with an id that stays with the item when others move.
// A label may stand twice in a group (a board from an older store or a backup), so tile ids count
// the repeats.
export function boardItems(groups: Group[]): BoardItem[] {
  const items: BoardItem[] = [];
  groups.forEach((group, groupIndex) => {
    items.push({ kind: 'header', id: `group:${groupIndex}:${group.id}`, groupIndex });
    const seen = new Map<string, number>();
    group.webapps.forEach((webapp, tileIndex) => {
      const label = webapp?.label ?? '';
      const repeat = seen.get(label) ?? 0;
      seen.set(label, repeat + 1);
      items.push({ kind: 'tile', id: `tile:${group.id}:${label}:${repeat}`, groupIndex, tileIndex, occurrence: repeat });
    });
  });
  return items;
}

// The flat position a tile dragged from `from` takes when dropped on the item at `over`. On a
// tile it takes that tile's place (after it when it came from before, else before it). On a
// group's header it goes first into that group, from whichever side it came: the header and the
// drop area of an empty group belong to their group, not to the group above.
export function dropPosition(items: BoardItem[], from: number, over: number): number {
  return items[over]?.kind === 'header' && from > over ? over + 1 : over;
}
