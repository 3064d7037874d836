// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { isMenuKey, isPageHotKey, shortcutLabel, type KeyPress } from './hotKeys';

const press = (key: string, code: string, modifiers: Partial<KeyPress> = {}): KeyPress => ({
  key,
  code,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  ...modifiers,
});

describe('page hot keys', () => {
  it.each([
    ['Ctrl+K', press('k', 'KeyK', { ctrlKey: true }), false, true],
    ['Ctrl+K on another layout (same physical key)', press('л', 'KeyK', { ctrlKey: true }), false, true],
    ['Ctrl+Shift+K', press('K', 'KeyK', { ctrlKey: true, shiftKey: true }), false, false],
    ['Ctrl+Alt+K', press('k', 'KeyK', { ctrlKey: true, altKey: true }), false, false],
    ['K alone', press('k', 'KeyK'), false, false],
    ['Ctrl+Meta+K', press('k', 'KeyK', { ctrlKey: true, metaKey: true }), false, false],
    ['Command+K on macOS', press('k', 'KeyK', { metaKey: true }), true, true],
    ['Ctrl+K on macOS', press('k', 'KeyK', { ctrlKey: true }), true, false],
  ])('%s', (_case, event, macOS, matches) => {
    expect(isPageHotKey(event, 'KeyK', macOS)).toBe(matches);
  });
});

describe('menu keys', () => {
  it.each([
    [press('n', 'KeyN', { ctrlKey: true }), true],
    [press('n', 'KeyN', { ctrlKey: true, altKey: true }), true],
    [press('N', 'KeyN', { ctrlKey: true, shiftKey: true }), false],
    [press('n', 'KeyN'), false],
  ])('%j', (event, matches) => {
    expect(isMenuKey(event, 'n', false)).toBe(matches);
  });

  it('write the combination for the system', () => {
    expect(shortcutLabel('n', false)).toBe('Ctrl+N');
    expect(shortcutLabel(',', true)).toBe('⌘+,');
  });
});
