// What a shortcut recorder makes of a key press. A global shortcut is one or more modifiers and
// one other key that the shortcut reader of the global-shortcut plug-in knows; the text is
// written as the key-capture names: the modifiers as the symbols ⌃ (Control), ⌥ (Alt), ⇧ (Shift)
// and ⌘ (the Windows or Command key), letters and digits as their upper-case character, other
// keys by their lower-case names ("space", "f5", "left") or their character ("," "/" "=").
//
// A press of modifiers alone is a combination under way; a key without a modifier, or a key the
// reader cannot register (Caps Lock, the number pad, media keys, ...), is refused. Keys are read
// by their position (KeyboardEvent.code), as the reader grabs them, so the keyboard layout does
// not change what is recorded.

export type ShortcutCapture =
  | { kind: 'partial'; text: string }
  | { kind: 'combination'; text: string }
  | { kind: 'refused'; reason: 'shortcutNeedsModifier' | 'shortcutKeyNotSupported' };

export interface KeyPress {
  code: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

const modifierCodes = new Set([
  'ControlLeft',
  'ControlRight',
  'AltLeft',
  'AltRight',
  'ShiftLeft',
  'ShiftRight',
  'MetaLeft',
  'MetaRight',
  'OSLeft',
  'OSRight',
]);

// Key codes with the names that the reader registers.
const namedKeys: Record<string, string> = {
  Space: 'space',
  Enter: 'enter',
  Tab: 'tab',
  Escape: 'esc',
  Backspace: 'backspace',
  Delete: 'del',
  Insert: 'insert',
  Home: 'home',
  End: 'end',
  PageUp: 'pageup',
  PageDown: 'pagedown',
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
  Comma: ',',
  Period: '.',
  Slash: '/',
  Minus: '-',
  Equal: '=',
  Semicolon: ';',
  BracketLeft: '[',
  BracketRight: ']',
  Backslash: '\\',
  Quote: "'",
  Backquote: '`',
  PrintScreen: 'printscreen',
  Pause: 'pause',
  ScrollLock: 'scrolllock',
};

// The name of a key the reader can register, or null.
export function keyName(code: string): string | null {
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return letter[1];
  const digit = /^Digit([0-9])$/.exec(code);
  if (digit) return digit[1];
  const fn = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code);
  if (fn) return `f${fn[1]}`;
  return namedKeys[code] ?? null;
}

function modifierSymbols(press: KeyPress): string[] {
  const symbols: string[] = [];
  if (press.ctrlKey || press.code.startsWith('Control')) symbols.push('⌃');
  if (press.altKey || press.code.startsWith('Alt')) symbols.push('⌥');
  if (press.shiftKey || press.code.startsWith('Shift')) symbols.push('⇧');
  if (press.metaKey || press.code.startsWith('Meta') || press.code.startsWith('OS')) symbols.push('⌘');
  return symbols;
}

export function captureShortcut(press: KeyPress): ShortcutCapture {
  const modifiers = modifierSymbols(press);
  if (modifierCodes.has(press.code)) return { kind: 'partial', text: modifiers.join('+') };
  const key = keyName(press.code);
  if (key === null) return { kind: 'refused', reason: 'shortcutKeyNotSupported' };
  if (modifiers.length === 0) return { kind: 'refused', reason: 'shortcutNeedsModifier' };
  return { kind: 'combination', text: [...modifiers, key].join('+') };
}
