import { describe, expect, it } from 'vitest';
import { isModifiersOnly, normalizeShortcut, shortcutCombination } from './shortcutText';

describe('normalizeShortcut', () => {
  it.each([
    ['Alt+F', 'Alt+F'],
    ['⌥+F', 'Option+F'],
    ['⌘+⇧+K', 'Command+Shift+K'],
    ['⌃+⌥+del', 'Control+Option+del'],
    ['⇪+A', 'CapsLock+A'],
    // The whole text is trimmed, its parts are not: " ⌥" is no symbol part.
    ['  ⌥+F  ', 'Option+F'],
    ['Alt+ ⌥+F', 'Alt+ ⌥+F'],
    // A symbol inside a longer part stays.
    ['⌥⇧+F', '⌥⇧+F'],
    ['', ''],
  ])('%j -> %j', (text, expected) => {
    expect(normalizeShortcut(text)).toBe(expected);
  });
});

describe('shortcut combinations', () => {
  it('spells the same keys the same way, whatever the names and order', () => {
    expect(shortcutCombination('⌥+F')).toBe(shortcutCombination('Alt+F'));
    expect(shortcutCombination('f+Option')).toBe(shortcutCombination('ALT+F'));
    expect(shortcutCombination('Ctrl+Shift+I')).toBe(shortcutCombination('⇧+⌃+I'));
    expect(shortcutCombination('Alt+F')).not.toBe(shortcutCombination('Alt+Shift+F'));
    expect(shortcutCombination('⌘+F')).not.toBe(shortcutCombination('⌃+F'));
    expect(shortcutCombination('  ')).toBe('');
  });

  it('knows a modifier held alone from a shortcut', () => {
    expect(isModifiersOnly('⌥')).toBe(true);
    expect(isModifiersOnly('⌃+⇧')).toBe(true);
    expect(isModifiersOnly('⌥+F')).toBe(false);
    expect(isModifiersOnly('f1')).toBe(false);
    expect(isModifiersOnly('')).toBe(false);
  });
});
