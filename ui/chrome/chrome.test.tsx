import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { forgetOsType } from '../windows/osType';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { installFakeWindows, type FakeWindows } from '../testing/fakeWindows';
import { DragStrip } from './DragStrip';
import { useDragRegionMarker } from './useDragRegionMarker';
import { WindowControls } from './WindowControls';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let platform: FakePlatform;
let native: FakeWindows;
let container: HTMLDivElement;
let root: Root;

beforeEach(() => {
  localStorage.clear();
  forgetOsType();
  platform = installFakePlatform();
  native = installFakeWindows(platform.bridge);
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  platform.bridge.remove();
});

async function render(element: React.ReactElement) {
  await act(async () => root.render(element));
}
async function click(selector: string, init: MouseEventInit = {}) {
  const target = container.querySelector(selector)!;
  await act(async () => void target.dispatchEvent(new MouseEvent('click', { bubbles: true, ...init })));
}
const calls = (prefix: string) => platform.bridge.calls.filter((call) => call.command.startsWith(prefix)).map((call) => call.command);

describe('window controls', () => {
  it.each([
    ['main', 'window:hide', true],
    ['qd-tool-notes', 'window:close', false],
  ])('the close control of window %s calls %s', async (label, command, stays) => {
    native.add(label);
    native.showPageIn(label);
    await render(<WindowControls />);
    await click('.window-dot-close');
    await vi.waitFor(() => expect(calls('window:')).toContain(command));
    expect(native.windows.has(label)).toBe(stays);
    // Hidden by the user: the edge pieces leave window "main" alone until something shows it.
    expect(JSON.parse(localStorage.getItem('qd-user-hidden') ?? '[]')).toEqual(stays ? [label] : []);
  });

  it('draws the Windows-style buttons at once when the setting changes, white in the dark theme', async () => {
    native.add('main');
    native.showPageIn('main');
    await render(<WindowControls />);
    expect(Array.from(container.querySelectorAll('button')).map((b) => b.className)).toEqual([
      'window-dot window-dot-close',
      'window-dot window-dot-minimize',
      'window-dot window-dot-maximize',
    ]);
    await act(async () => {
      localStorage.setItem('isWinStyle', 'true');
      localStorage.setItem('theme', '"dark"');
      window.dispatchEvent(new StorageEvent('storage', { key: 'isWinStyle' }));
      window.dispatchEvent(new StorageEvent('storage', { key: 'theme' }));
    });
    expect(Array.from(container.querySelectorAll('.titlebar-button')).map((b) => b.id)).toEqual([
      'titlebar-minimize',
      'titlebar-maximize',
      'titlebar-close',
    ]);
    expect(container.querySelector('.window-controls-win')!.classList.contains('dark')).toBe(true);
    await click('#titlebar-maximize');
    await click('#titlebar-minimize');
    await vi.waitFor(() => expect(calls('window:')).toEqual(['window:toggle_maximize', 'window:minimize']));
  });

  it('greys the dots while the window has no focus', async () => {
    native.add('qd-g-x');
    native.showPageIn('qd-g-x');
    await render(<WindowControls />);
    const row = () => container.querySelector('.window-controls-dots')!;
    expect(row().classList.contains('blurred')).toBe(false);
    await act(async () => platform.bridge.emit('window://blur', null, 'qd-g-x'));
    expect(row().classList.contains('blurred')).toBe(true);
    await act(async () => platform.bridge.emit('window://focus', null, 'qd-g-x'));
    expect(row().classList.contains('blurred')).toBe(false);
  });

  it('draws nothing on macOS', async () => {
    platform.bridge.on('get_os_type', () => 'macOS');
    native.showPageIn('main');
    await render(<WindowControls />);
    await vi.waitFor(() => expect(container.innerHTML).toBe(''));
  });
});

describe('drag strip', () => {
  beforeEach(() => {
    native.add('qd-g-x');
    native.showPageIn('qd-g-x');
  });

  async function strip(event: string, init: MouseEventInit) {
    const target = container.querySelector('.drag-strip')!;
    await act(async () => void target.dispatchEvent(new MouseEvent(event, { bubbles: true, ...init })));
  }

  it('moves the window on a primary press, but not on a double click, another button or while the flag is set', async () => {
    const showBlendRef = { current: false };
    await render(<DragStrip showBlendRef={showBlendRef} />);
    await strip('mousedown', { button: 0, buttons: 1, detail: 1 });
    await strip('mousedown', { button: 0, buttons: 1, detail: 2 });
    await strip('mousedown', { button: 2, buttons: 2, detail: 1 });
    await strip('mousedown', { button: 0, buttons: 3, detail: 1 });
    showBlendRef.current = true;
    await strip('mousedown', { button: 0, buttons: 1, detail: 1 });
    expect(calls('window:')).toEqual(['window:start_dragging']);
  });

  it('maximizes and restores on a double click and minimizes on a middle click', async () => {
    await render(<DragStrip />);
    await strip('dblclick', { button: 0 });
    await vi.waitFor(() => expect(native.windows.get('qd-g-x')!.maximized).toBe(true));
    await strip('dblclick', { button: 0 });
    await vi.waitFor(() => expect(native.windows.get('qd-g-x')!.maximized).toBe(false));
    await strip('auxclick', { button: 1 });
    await vi.waitFor(() =>
      expect(calls('window:')).toEqual(['window:is_maximized', 'window:maximize', 'window:is_maximized', 'window:unmaximize', 'window:minimize']),
    );
  });
});

describe('drag-region marker', () => {
  function Marked() {
    useDragRegionMarker();
    return null;
  }

  it('marks the page root while the pointer is in its top 50 pixels, and not after the page goes', async () => {
    await render(<Marked />);
    const marker = () => document.documentElement.getAttribute('data-quenda-drag-region');
    const move = (clientY: number) => act(() => void document.dispatchEvent(new MouseEvent('pointermove', { clientY })));
    move(50);
    expect(marker()).toBe('true');
    move(51);
    expect(marker()).toBeNull();
    move(0);
    expect(marker()).toBe('true');
    act(() => root.unmount());
    expect(marker()).toBeNull();
    root = createRoot(container);
  });
});
