// How many tiles a group shows in each row mode: "O" one row, "T" two rows, "M" all (-1, no
// limit). A row holds n = floor((inner width of the page - 50) / tile width) tiles, 50 pixels
// being the allowance for the margins. A window narrower than the margins gives n = 0, never a
// negative count: -1 is "no limit" and would show every tile of a collapsed group.
export type RowMode = 'O' | 'T' | 'M';

export interface RowLimits {
  O: number;
  T: number;
  M: number;
}

export const rowModes: readonly RowMode[] = ['O', 'T', 'M'];
export const noLimit = -1;
export const marginAllowance = 50;
export const defaultTileWidth = 96;

// Before the first computation nothing is limited (and the groups are not rendered yet).
export const unknownRowLimits: RowLimits = { O: noLimit, T: noLimit, M: noLimit };

// A stored tile width that is not a positive number (edited by hand) reads as the default.
export function validTileWidth(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : defaultTileWidth;
}

export function tilesPerRow(innerWidth: number, tileWidth: unknown): number {
  return Math.max(0, Math.floor((innerWidth - marginAllowance) / validTileWidth(tileWidth)));
}

export function rowLimits(innerWidth: number, tileWidth: unknown): RowLimits {
  const n = tilesPerRow(innerWidth, tileWidth);
  return { O: n, T: 2 * n, M: noLimit };
}

// The group's mode as stored in `rowGroups`; a group without a valid entry shows all.
export function rowModeOf(rowGroups: unknown, groupId: string): RowMode {
  if (rowGroups === null || typeof rowGroups !== 'object') return 'M';
  const mode = (rowGroups as Record<string, unknown>)[groupId];
  return mode === 'O' || mode === 'T' ? mode : 'M';
}

// The number of tiles the group shows; no limit while a search is under way.
export function groupLimit(mode: RowMode, limits: RowLimits, searching: boolean): number {
  return mode !== 'M' && !searching ? limits[mode] : noLimit;
}
