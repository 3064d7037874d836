import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { installFakeWindows, type FakeWindows } from '../testing/fakeWindows';
import {
  LogicalPosition,
  LogicalSize,
  PhysicalPosition,
  PhysicalSize,
  Window,
  availableMonitors,
  dragRegionAttribute,
  getAllWindows,
  getCurrentWindow,
} from './window';

let fake: FakeBridge;
let desk: FakeWindows;

const right = { name: 'Right', position: { x: 1920, y: 0 }, size: { width: 2560, height: 1440 }, scaleFactor: 2 };

beforeEach(() => {
  fake = installFakeBridge();
  desk = installFakeWindows(fake);
  desk.add('main', { x: 10, y: 20, width: 626, height: 720, scaleFactor: 1.5 });
  desk.add('qd-search-site', { x: 3, y: 120, width: 360, height: 640, scaleFactor: 1.5 });
  desk.otherScreens.push(right);
  desk.showPageIn('qd-search-site');
});
afterEach(() => fake.remove());

describe('window', () => {
  it("acts on the page's own window, named by the label the page library tells", async () => {
    const own = getCurrentWindow();
    expect(own.label).toBe('qd-search-site');
    await own.hide();
    expect(await own.isVisible()).toBe(false);
    expect(await new Window('main').isVisible()).toBe(true);
    await own.setAlwaysOnTop(true);
    expect(desk.windows.get('qd-search-site')!.onTop).toBe(true);
    expect(fake.calls.map((c) => [c.command, c.args])).toEqual([
      ['window:hide', { label: 'qd-search-site' }],
      ['window:is_visible', { label: 'qd-search-site' }],
      ['window:is_visible', { label: 'main' }],
      ['window:set_always_on_top', { label: 'qd-search-site', value: true }],
    ]);
  });

  it('lists every window by label, which is how a window is found again', async () => {
    const all = await getAllWindows();
    expect(all.map((w) => w.label)).toEqual(['main', 'qd-search-site']);
    expect(all[1]).toBeInstanceOf(Window);
    await all[0].show();
    expect(fake.calls.at(-1)).toEqual({ command: 'window:show', args: { label: 'main' } });
  });

  it('sends positions and sizes with their unit and reads back physical pixels', async () => {
    const own = getCurrentWindow();
    await own.setPosition(new LogicalPosition(-200, 100));
    expect(fake.calls.at(-1)!.args).toEqual({ label: 'qd-search-site', value: { type: 'Logical', x: -200, y: 100 } });
    expect(await own.innerPosition()).toEqual(new PhysicalPosition(-300, 150));
    await own.setPosition(new PhysicalPosition(301, 150));
    expect(await own.innerPosition()).toEqual(new PhysicalPosition(301, 150));

    await own.setSize(new LogicalSize(400, 300));
    const size = await own.innerSize();
    expect(size).toBeInstanceOf(PhysicalSize);
    expect(size).toEqual(new PhysicalSize(600, 450));
    // The edge hider works in logical pixels of the window.
    expect(size.toLogical(await own.scaleFactor())).toEqual(new LogicalSize(400, 300));
    expect(new LogicalPosition(201, 100).toPhysical(1.5)).toEqual(new PhysicalPosition(302, 150));
  });

  it('passes refusals on unchanged', async () => {
    await expect(new Window('qd-gone-x').hide()).rejects.toBe('window not found: qd-gone-x');
    fake.on('window:center', () => {
      throw 'window:center not allowed';
    });
    await expect(getCurrentWindow().center()).rejects.toBe('window:center not allowed');
  });

  it('lists the screens with physical positions and sizes', async () => {
    const monitors = await availableMonitors();
    expect(monitors).toHaveLength(2);
    expect(monitors[1].position).toEqual(new PhysicalPosition(1920, 0));
    expect(monitors[1].size).toEqual(new PhysicalSize(2560, 1440));
    expect(monitors[1].scaleFactor).toBe(2);
  });
});

describe('window events', () => {
  it("hears its own window's moves, not another window's", async () => {
    const moves: PhysicalPosition[] = [];
    const own = getCurrentWindow();
    const stopMoves = await own.onMoved((event) => moves.push(event.payload));
    fake.emit('window://moved', { x: 3, y: 120 }, 'qd-search-site');
    fake.emit('window://moved', { x: 50, y: 50 }, 'main');
    expect(moves).toEqual([new PhysicalPosition(3, 120)]);
    expect(moves[0]).toBeInstanceOf(PhysicalPosition);
    stopMoves();
    fake.emit('window://moved', { x: 4, y: 120 }, 'qd-search-site');
    expect(moves).toHaveLength(1);
  });

  it('turns focus and blur into one focus-changed listener', async () => {
    const seen: boolean[] = [];
    const stop = await getCurrentWindow().onFocusChanged((event) => seen.push(event.payload));
    fake.emit('window://focus', null, 'qd-search-site');
    fake.emit('window://blur', null, 'qd-search-site');
    fake.emit('window://blur', null, 'main');
    expect(seen).toEqual([true, false]);
    stop();
    fake.emit('window://focus', null, 'qd-search-site');
    expect(seen).toEqual([true, false]);
  });
});

describe('drag regions', () => {
  function press(target: Element, init: MouseEventInit) {
    target.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, ...init }));
  }

  it('moves the window on a primary press on the marked element, and toggles maximization on a double press', async () => {
    fake.on('window:start_dragging', () => null);
    fake.on('window:internal_toggle_maximize', () => null);
    const root = document.createElement('div');
    const inner = document.createElement('button');
    root.appendChild(inner);
    document.body.appendChild(root);
    root.setAttribute(dragRegionAttribute, 'true');

    press(root, { button: 0, detail: 1 });
    press(root, { button: 0, detail: 2 });
    press(inner, { button: 0, detail: 1 }); // a press inside it belongs to what was pressed
    press(root, { button: 1, detail: 1 }); // the middle button
    root.setAttribute(dragRegionAttribute, 'false');
    press(root, { button: 0, detail: 1 });
    root.removeAttribute(dragRegionAttribute);
    press(root, { button: 0, detail: 1 });
    await Promise.resolve();

    expect(fake.calls).toEqual([
      { command: 'window:start_dragging', args: { label: 'qd-search-site' } },
      { command: 'window:internal_toggle_maximize', args: { label: 'qd-search-site' } },
    ]);
    root.remove();
  });
});
