// The four global shortcuts that the general panel records, in the order shown, with the label of
// each recorder.
import type { TextKey } from '../i18n/tables';

export type ShortcutSlotKey = 'bossKey' | 'toggleMainWindowKey' | 'toggleWebappsKey' | 'onlyHiddenAllWindowKey';

export const shortcutRecorders: readonly { key: ShortcutSlotKey; label: TextKey }[] = [
  { key: 'bossKey', label: 'bossKey' },
  { key: 'toggleMainWindowKey', label: 'onlyToggleMainWindow' },
  { key: 'toggleWebappsKey', label: 'onlyToggleWebapps' },
  { key: 'onlyHiddenAllWindowKey', label: 'onlyHiddenAllWindow' },
];

// The stored texts and their setters, as the shortcut service offers them.
export type ShortcutTexts = Record<ShortcutSlotKey, { value: string; set(text: string): void }>;
