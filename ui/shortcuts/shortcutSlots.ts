// The four global shortcuts of the interface, in the order in which they are always handled and
// registered. Each text lives in the store file under the slot's key; "" means the user cleared
// it, a missing key that it was never set (its default is written at the first read).
export type ShortcutSlotKey = 'bossKey' | 'toggleMainWindowKey' | 'onlyHiddenAllWindowKey' | 'toggleWebappsKey';

export interface ShortcutSlot {
  key: ShortcutSlotKey;
  defaultText: string;
  // The text key of the slot's label in the settings sheet.
  labelKey: string;
}

export const shortcutSlots: readonly ShortcutSlot[] = [
  { key: 'bossKey', defaultText: 'Alt+F', labelKey: 'bossKey' },
  { key: 'toggleMainWindowKey', defaultText: 'Alt+H', labelKey: 'onlyToggleMainWindow' },
  { key: 'onlyHiddenAllWindowKey', defaultText: 'Alt+D', labelKey: 'onlyHiddenAllWindow' },
  { key: 'toggleWebappsKey', defaultText: 'Alt+W', labelKey: 'onlyToggleWebapps' },
];

export const shortcutSlotKeys: readonly ShortcutSlotKey[] = shortcutSlots.map((slot) => slot.key);

// The order in which the settings sheet shows the recorders; the main page reads the slots (and
// writes missing defaults) in this order too.
export const shortcutSlotsAsShown: readonly ShortcutSlotKey[] = ['bossKey', 'toggleMainWindowKey', 'toggleWebappsKey', 'onlyHiddenAllWindowKey'];

// One value per slot.
export function perShortcutSlot<T>(value: (key: ShortcutSlotKey) => T): Record<ShortcutSlotKey, T> {
  return Object.fromEntries(shortcutSlotKeys.map((key) => [key, value(key)])) as Record<ShortcutSlotKey, T>;
}

// Every slot without a text.
export const emptyShortcutTexts = (): Record<ShortcutSlotKey, string> => perShortcutSlot(() => '');

export function shortcutSlot(key: ShortcutSlotKey): ShortcutSlot {
  return shortcutSlots.find((slot) => slot.key === key)!;
}
