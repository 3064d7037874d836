// What a context menu holds: entries with an action, an optional shortcut shown at the right and
// an optional key test, and separators.
import type { KeyPress } from '../hotKeys';

export interface MenuEntry {
  key: string;
  label: string;
  shortcut?: string;
  keyTest?(event: KeyPress): boolean;
  action(): void;
}

export type MenuLine = MenuEntry | 'separator';

export const isEntry = (line: MenuLine): line is MenuEntry => line !== 'separator';

// The next entry to take the focus with Up (-1) or Down (+1), wrapping at the ends; from no focus,
// Down takes the first entry and Up the last.
export function nextFocus(count: number, focused: number, step: -1 | 1): number {
  if (count === 0) return -1;
  if (focused < 0) return step === 1 ? 0 : count - 1;
  return (focused + step + count) % count;
}

// Where a menu of the given size opens for a pointer at (x, y): moved left and up as far as needed
// to stay inside the page.
export function menuPosition(x: number, y: number, width: number, height: number, pageWidth: number, pageHeight: number) {
  return { x: Math.max(0, Math.min(x, pageWidth - width)), y: Math.max(0, Math.min(y, pageHeight - height)) };
}
