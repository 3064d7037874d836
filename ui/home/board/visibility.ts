// What the board shows of a group while the user searches, opens the engine list or collapses
// groups. Nothing here removes an item from the list: hidden items are hidden by style.
import type { Group, Webapp } from '../../data/types';
import { searchGroupId } from '../../data/windowLabels';
import { noLimit } from '../../theme/rowLimits';

export interface ShowState {
  search: string;
  showEngineList: boolean;
}

export function titleMatches(webapp: Webapp | null | undefined, search: string): boolean {
  if (!webapp) return false;
  return String(webapp.title ?? '').toLowerCase().includes(search.toLowerCase());
}

// During a search a group without a single matching title vanishes, header included.
export function groupShown(group: Group, { search }: ShowState): boolean {
  return search === '' || group.webapps.some((webapp) => titleMatches(webapp, search));
}

// The search group's header shows only as the engine list.
export function headerShown(group: Group, state: ShowState): boolean {
  return groupShown(group, state) && (group.id !== searchGroupId || state.showEngineList);
}

// Tile `index` (from 0) of the group, with the group's limit (-1: none).
export function tileShown(group: Group, index: number, limit: number, state: ShowState): boolean {
  if (group.id === searchGroupId && !state.showEngineList) return false;
  if (state.search !== '' && !titleMatches(group.webapps[index], state.search)) return false;
  return limit === noLimit || index + 1 <= limit;
}
