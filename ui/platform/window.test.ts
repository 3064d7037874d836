import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from './fakeBridge';
import {
  LogicalPosition,
  LogicalSize,
  PhysicalPosition,
  PhysicalSize,
  Window,
  availableMonitors,
  cursorPosition,
  dragRegionAttribute,
  getAllWindows,
  getCurrentWindow,
  monitorFromPoint,
} from './window';

let fake: FakeBridge;

// A small native side: windows by label with a position, a size and a few flags.
interface FakeWindow {
  x: number;
  y: number;
  width: number;
  height: number;
  visible: boolean;
  onTop: boolean;
}
let windows: Map<string, FakeWindow>;

function windowOf(args: Record<string, unknown>): FakeWindow {
  const found = windows.get(String(args.label));
  if (!found) throw `window not found: ${String(args.label)}`;
  return found;
}

const left = { name: 'Left', position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 }, scaleFactor: 1 };
const right = { name: 'Right', position: { x: 1920, y: 0 }, size: { width: 2560, height: 1440 }, scaleFactor: 2 };

beforeEach(() => {
  fake = installFakeBridge();
  Object.assign(window.__QUENDA__!, {
    metadata: {
      currentWindow: { label: 'qd-search-site' },
      currentWebview: { label: 'qd-search-site_toolbar', windowLabel: 'qd-search-site' },
    },
  });
  windows = new Map([
    ['main', { x: 10, y: 20, width: 626, height: 720, visible: true, onTop: false }],
    ['qd-search-site', { x: 3, y: 120, width: 360, height: 640, visible: true, onTop: false }],
  ]);
  fake.on('window:get_all_windows', () => Array.from(windows.keys()));
  fake.on('window:hide', (args) => {
    windowOf(args).visible = false;
    return null;
  });
  fake.on('window:show', (args) => {
    windowOf(args).visible = true;
    return null;
  });
  fake.on('window:is_visible', (args) => windowOf(args).visible);
  fake.on('window:set_always_on_top', (args) => {
    windowOf(args).onTop = args.value === true;
    return null;
  });
  fake.on('window:set_position', (args) => {
    const target = windowOf(args);
    const value = args.value as { type: string; x: number; y: number };
    const scale = value.type === 'Physical' ? 1 : 1.5;
    target.x = Math.round(value.x * scale);
    target.y = Math.round(value.y * scale);
    return null;
  });
  fake.on('window:set_size', (args) => {
    const target = windowOf(args);
    const value = args.value as { type: string; width: number; height: number };
    const scale = value.type === 'Physical' ? 1 : 1.5;
    target.width = Math.round(value.width * scale);
    target.height = Math.round(value.height * scale);
    return null;
  });
  fake.on('window:inner_size', (args) => ({ width: windowOf(args).width, height: windowOf(args).height }));
  fake.on('window:inner_position', (args) => ({ x: windowOf(args).x, y: windowOf(args).y }));
  fake.on('window:scale_factor', (args) => {
    windowOf(args);
    return 1.5;
  });
  fake.on('window:current_monitor', (args) => (windowOf(args).x >= 1920 ? right : left));
  fake.on('window:available_monitors', () => [left, right]);
  fake.on('window:monitor_from_point', ({ x }) => (Number(x) < 0 ? null : Number(x) < 1920 ? left : right));
  fake.on('window:cursor_position', () => ({ x: 0, y: 300 }));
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
    expect(windows.get('qd-search-site')!.onTop).toBe(true);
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

  it('answers screen questions with physical positions and sizes', async () => {
    const monitors = await availableMonitors();
    expect(monitors).toHaveLength(2);
    expect(monitors[1].position).toEqual(new PhysicalPosition(1920, 0));
    expect(monitors[1].size).toEqual(new PhysicalSize(2560, 1440));
    expect(monitors[1].scaleFactor).toBe(2);
    expect((await monitorFromPoint(2000, 5))!.name).toBe('Right');
    expect(await monitorFromPoint(-1, 5)).toBeNull();
    expect(fake.calls.at(-1)!.args).toEqual({ x: -1, y: 5 });
    expect((await getCurrentWindow().currentMonitor())!.name).toBe('Left');
    expect(await cursorPosition()).toEqual(new PhysicalPosition(0, 300));
  });
});

describe('window events', () => {
  it("hears its own window's moves and sizes, not another window's", async () => {
    const moves: PhysicalPosition[] = [];
    const sizes: PhysicalSize[] = [];
    const own = getCurrentWindow();
    const stopMoves = await own.onMoved((event) => moves.push(event.payload));
    await own.onResized((event) => sizes.push(event.payload));
    fake.emit('window://moved', { x: 3, y: 120 }, 'qd-search-site');
    fake.emit('window://moved', { x: 50, y: 50 }, 'main');
    fake.emit('window://resized', { width: 360, height: 640 }, 'qd-search-site');
    expect(moves).toEqual([new PhysicalPosition(3, 120)]);
    expect(moves[0]).toBeInstanceOf(PhysicalPosition);
    expect(sizes).toEqual([new PhysicalSize(360, 640)]);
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

  it('hands scale changes over with a physical size', async () => {
    const seen: unknown[] = [];
    await new Window('main').onScaleChanged((event) => seen.push(event.payload));
    fake.emit('window://scale-change', { scaleFactor: 2, size: { width: 1252, height: 1440 } }, 'main');
    expect(seen).toEqual([{ scaleFactor: 2, size: new PhysicalSize(1252, 1440) }]);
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
