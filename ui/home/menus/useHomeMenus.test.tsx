// The home screen's two menus in a page of their own, on the page's clock: a choice closes the
// menu it was made in once the entry's feedback has ended, and nothing more.
import { act, type MouseEvent } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import '../../i18n/i18n';
import { usePageHotKeys } from '../usePageHotKeys';
import { feedbackMs } from './ContextMenu';
import { backgroundMenuId, tileMenuId, useHomeMenus, type HomeMenuOperations } from './useHomeMenus';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const operations: HomeMenuOperations = {
  reload: () => undefined,
  resetGroups: () => Promise.resolve(),
  removeWebapp: () => Promise.resolve(),
};

// A board with one tile; right clicks on them show the menus as the home screen does.
function Board() {
  const { menus, displayMenu, displayWebappMenu } = useHomeMenus(operations, false, () => undefined);
  return (
    <div className="board" onContextMenu={displayMenu}>
      <div className="tile" onContextMenu={(event: MouseEvent) => (event.stopPropagation(), displayWebappMenu('tool', 'notes')(event))} />
      {menus}
    </div>
  );
}

// The board with the page's own hot keys beside the menus, as on the home screen, counting what
// Ctrl+, does to the settings sheet.
let settingsToggles = 0;
function BoardWithHotKeys() {
  const toggleSettings = () => void settingsToggles++;
  const { menus, displayMenu } = useHomeMenus({ ...operations, toggleSettings }, false, () => undefined);
  usePageHotKeys({ focusSearch: () => undefined, toggleSettings }, false);
  return (
    <div className="board" onContextMenu={displayMenu}>
      {menus}
    </div>
  );
}

let root: Root;
let container: HTMLElement;

beforeEach(() => {
  vi.useFakeTimers();
  container = document.createElement('div');
  document.body.appendChild(container);
  root = createRoot(container);
  act(() => root.render(<Board />));
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
});

const rightClick = (selector: string) =>
  act(() => void container.querySelector(selector)!.dispatchEvent(new window.MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
const choose = (menu: string, entry: string) => act(() => document.querySelector<HTMLElement>(`#${menu} [data-entry="${entry}"]`)!.click());
const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const openMenus = () => Array.from(document.querySelectorAll('.context-menu')).map((menu) => menu.id);

describe('a choice in a menu', () => {
  it('closes that menu once the entry feedback has ended', () => {
    rightClick('.board');
    choose(backgroundMenuId, 'refresh');
    wait(feedbackMs - 1);
    expect(openMenus()).toEqual([backgroundMenuId]);
    wait(1);
    expect(openMenus()).toEqual([]);
  });

  it.each([
    ['the same menu', backgroundMenuId, 'refresh', '.board', backgroundMenuId],
    ['the same menu on a tile', tileMenuId, 'openOutSide', '.tile', tileMenuId],
    ['the other menu', tileMenuId, 'centerShow', '.board', backgroundMenuId],
    ['the other menu on a tile', backgroundMenuId, 'settings', '.tile', tileMenuId],
  ])('leaves %s open when it is opened before the feedback has ended', (_case, chosenIn, entry, next, opened) => {
    rightClick(chosenIn === tileMenuId ? '.tile' : '.board');
    choose(chosenIn, entry);
    wait(feedbackMs / 2);
    rightClick(next);
    wait(feedbackMs * 3);
    expect(openMenus()).toEqual([opened]);
  });
});

describe('keys while a menu is open', () => {
  const pressControlComma = () =>
    act(() => void document.body.dispatchEvent(new KeyboardEvent('keydown', { key: ',', code: 'Comma', ctrlKey: true, bubbles: true, cancelable: true })));

  it('Ctrl+, toggles the sheet once through the menu, and again through the page while the menu shows its choice', () => {
    settingsToggles = 0;
    act(() => root.render(<BoardWithHotKeys />));
    rightClick('.board');
    pressControlComma();
    expect(settingsToggles).toBe(1);
    // The menu closes a moment after the choice: a second press in that moment is the page's.
    wait(feedbackMs / 2);
    expect(openMenus()).toEqual([backgroundMenuId]);
    pressControlComma();
    expect(settingsToggles).toBe(2);
    wait(feedbackMs * 3);
    pressControlComma();
    expect(settingsToggles).toBe(3);
  });
});
