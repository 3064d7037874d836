// Key combinations of the home screen. On macOS the Command key takes the place of Control.
export interface KeyPress {
  key: string;
  code: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

const commandKey = (macOS: boolean) => (macOS ? 'metaKey' : 'ctrlKey');

// A page hot key: exactly Control (Command) and the physical key `code`, no other modifier, so
// Ctrl+Shift+K is not Ctrl+K and a keyboard layout does not move the key.
export function isPageHotKey(event: KeyPress, code: string, macOS: boolean): boolean {
  const command = commandKey(macOS);
  const other = macOS ? 'ctrlKey' : 'metaKey';
  return event.code === code && event[command] && !event[other] && !event.shiftKey && !event.altKey;
}

// A menu entry's key: Control (Command) held and the key's character; other modifiers are not
// looked at.
export function isMenuKey(event: KeyPress, character: string, macOS: boolean): boolean {
  return event[commandKey(macOS)] && event.key === character;
}

// How a combination is written beside a menu entry: "Ctrl+N", or "⌘+N" on macOS.
export function shortcutLabel(character: string, macOS: boolean): string {
  return `${macOS ? '⌘' : 'Ctrl'}+${character.toUpperCase()}`;
}
