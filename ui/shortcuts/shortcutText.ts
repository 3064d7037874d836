// Shortcut texts as the settings sheet records them ("⌥+F") and as the global-shortcut plug-in
// reads them ("Option+F").

const symbolNames: Record<string, string> = {
  '⌘': 'Command',
  '⌥': 'Option',
  '⇧': 'Shift',
  '⌃': 'Control',
  '⇪': 'CapsLock',
};

// The text handed to the plug-in: the whole text trimmed, and every part that is exactly one of
// the recorder's modifier symbols replaced by the modifier's name. Other parts stay as they are
// (not trimmed either), so the plug-in judges them.
export function normalizeShortcut(text: string): string {
  return text
    .trim()
    .split('+')
    .map((part) => symbolNames[part] ?? part)
    .join('+');
}

// The plug-in reads several names for one modifier; these are the modifiers as keys press them.
const modifierNames: Record<string, string> = {
  alt: 'alt',
  option: 'alt',
  control: 'control',
  ctrl: 'control',
  commandorcontrol: 'control',
  commandorctrl: 'control',
  cmdorctrl: 'control',
  cmdorcontrol: 'control',
  shift: 'shift',
  super: 'super',
  meta: 'super',
  command: 'super',
  cmd: 'super',
};

function combinationParts(text: string): { modifiers: string[]; keys: string[] } {
  const modifiers = new Set<string>();
  const keys: string[] = [];
  for (const raw of normalizeShortcut(text).split('+')) {
    const part = raw.trim().toLowerCase();
    if (part === '') continue;
    const modifier = modifierNames[part];
    if (modifier) modifiers.add(modifier);
    else keys.push(part);
  }
  return { modifiers: Array.from(modifiers).sort(), keys: keys.sort() };
}

// One spelling per key combination ("⌥+F", "Option+F" and "f+alt" are the same keys), to tell
// whether two texts ask for the same keys; "" for an empty text.
export function shortcutCombination(text: string): string {
  const { modifiers, keys } = combinationParts(text);
  return [...modifiers, ...keys].join('+');
}

// Modifiers without a key ("⌥" while the user is still pressing keys) are no shortcut yet.
export function isModifiersOnly(text: string): boolean {
  const { modifiers, keys } = combinationParts(text);
  return modifiers.length > 0 && keys.length === 0;
}
