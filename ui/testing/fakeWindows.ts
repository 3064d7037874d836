// For the interface's tests: the host's windows as the page library sees them, on top of the fake
// bridge. `init_remote_webview` opens a webapp window with its content web view (window label +
// "_main"), whose address `nav_to` changes and whose scripts `run_eval` keeps; the window
// operations act on a small record per window (physical pixels; logical ones are scaled by the
// window's factor). Moves raise "window://moved" to
// the window's label, as on the desktop; `get_window_size` answers the primary screen's size.
import { contentLabelOf, mainWindowLabel, toolbarLabelOf, webappWindowLabel } from '../data/windowLabels';
import type { FakeBridge } from './fakeBridge';

export interface FakeWindow {
  label: string;
  x: number;
  y: number;
  width: number;
  height: number;
  visible: boolean;
  focused: boolean;
  onTop: boolean;
  maximized: boolean;
  fullscreen: boolean;
  scaleFactor: number;
  centred: boolean;
}

export interface FakeWindows {
  windows: Map<string, FakeWindow>;
  // Content web views by label: their address and the scripts handed to them, in order.
  contents: Map<string, { url: string; scripts: string[] }>;
  // The arguments of every `init_remote_webview`.
  opened: Record<string, unknown>[];
  add(label: string, fields?: Partial<FakeWindow>): FakeWindow;
  // The primary screen, physical pixels; tests may change it.
  screen: { width: number; height: number };
  // Screens beside the primary one, as the host describes them.
  otherScreens: { name: string; position: { x: number; y: number }; size: { width: number; height: number }; scaleFactor: number }[];
  // Every set_position in order: [label, x, y] as the page gave them.
  moves: [string, number, number][];
  // Scripts handed to a content web view since the last call.
  takeScripts(contentLabel: string): string[];
  // Makes the page one of the given window's (its toolbar web view for a webapp window).
  showPageIn(windowLabel: string): void;
}

export function installFakeWindows(bridge: FakeBridge): FakeWindows {
  const windows = new Map<string, FakeWindow>();
  const contents = new Map<string, { url: string; scripts: string[] }>();
  const opened: Record<string, unknown>[] = [];
  const screen = { width: 1280, height: 900 };
  const moves: [string, number, number][] = [];
  const otherScreens: FakeWindows['otherScreens'] = [];
  const monitor = () => ({ name: 'Xvfb', position: { x: 0, y: 0 }, size: { ...screen }, scaleFactor: 1 });

  const add = (label: string, fields: Partial<FakeWindow> = {}): FakeWindow => {
    const window: FakeWindow = {
      label,
      x: 0,
      y: 0,
      width: 400,
      height: 600,
      visible: true,
      focused: false,
      onTop: false,
      maximized: false,
      fullscreen: false,
      scaleFactor: 1,
      centred: false,
      ...fields,
    };
    windows.set(label, window);
    return window;
  };
  const windowOf = (args: Record<string, unknown>) => {
    const found = windows.get(String(args.label));
    if (!found) throw `window not found: ${String(args.label)}`;
    return found;
  };
  const contentOf = (args: Record<string, unknown>) => {
    const found = contents.get(String(args.label));
    if (!found) throw `webview not found: ${String(args.label)}`;
    return found;
  };

  bridge.on('get_os_type', () => 'Windows');
  bridge.on('window:get_all_windows', () => Array.from(windows.keys()));
  const moveTo = (window: FakeWindow, x: number, y: number) => {
    Object.assign(window, { x, y });
    bridge.emit('window://moved', { x, y }, window.label);
  };

  bridge.on('window:available_monitors', () => [monitor(), ...otherScreens]);
  bridge.on('get_window_size', () => [screen.width, screen.height]);
  bridge.on('window:show', (a) => void (windowOf(a).visible = true));
  bridge.on('window:hide', (a) => void Object.assign(windowOf(a), { visible: false, focused: false }));
  bridge.on('window:close', (a) => {
    windowOf(a);
    windows.delete(String(a.label));
    contents.delete(contentLabelOf(String(a.label)));
  });
  bridge.on('window:set_focus', (a) => {
    for (const window of windows.values()) window.focused = false;
    windowOf(a).focused = true;
  });
  bridge.on('window:center', (a) => {
    const window = windowOf(a);
    window.centred = true;
    moveTo(window, Math.round((screen.width - window.width) / 2), Math.round((screen.height - window.height) / 2));
  });
  bridge.on('window:set_position', (a) => {
    const window = windowOf(a);
    const value = a.value as { type: string; x: number; y: number };
    const factor = value.type === 'Logical' ? window.scaleFactor : 1;
    moves.push([window.label, value.x, value.y]);
    moveTo(window, Math.round(value.x * factor), Math.round(value.y * factor));
  });
  bridge.on('window:is_visible', (a) => windowOf(a).visible);
  bridge.on('window:inner_size', (a) => ({ width: windowOf(a).width, height: windowOf(a).height }));
  bridge.on('window:inner_position', (a) => ({ x: windowOf(a).x, y: windowOf(a).y }));
  bridge.on('window:minimize', (a) => void windowOf(a));
  bridge.on('window:maximize', (a) => void (windowOf(a).maximized = true));
  bridge.on('window:unmaximize', (a) => void (windowOf(a).maximized = false));
  bridge.on('window:toggle_maximize', (a) => void (windowOf(a).maximized = !windowOf(a).maximized));
  bridge.on('window:start_dragging', (a) => void windowOf(a));
  bridge.on('window:is_maximized', (a) => windowOf(a).maximized);
  bridge.on('window:is_focused', (a) => windowOf(a).focused);
  bridge.on('window:is_fullscreen', (a) => windowOf(a).fullscreen);
  bridge.on('window:scale_factor', (a) => windowOf(a).scaleFactor);
  bridge.on('window:set_always_on_top', (a) => void (windowOf(a).onTop = a.value === true));
  bridge.on('window:set_size', (a) => {
    const window = windowOf(a);
    const value = a.value as { type: string; width: number; height: number };
    const factor = value.type === 'Logical' ? window.scaleFactor : 1;
    Object.assign(window, { width: Math.round(value.width * factor), height: Math.round(value.height * factor) });
  });

  bridge.on('init_remote_webview', (a) => {
    opened.push(a);
    const webview = a.webview as { label: string; width: number; height: number; x: number; y: number; url: string };
    const label = webappWindowLabel(String(a.group), webview.label);
    if (windows.has(label)) throw `a window with label \`${label}\` already exists`;
    add(label, { width: webview.width, height: webview.height, x: webview.x, y: webview.y });
    contents.set(contentLabelOf(label), { url: webview.url, scripts: [] });
    return null;
  });
  bridge.on('get_current_window_url', (a) => contentOf(a).url);
  bridge.on('nav_to', (a) => void (contentOf(a).url = String(a.url)));
  bridge.on('run_eval', (a) => void contentOf(a).scripts.push(String(a.code)));

  return {
    windows,
    contents,
    opened,
    add,
    screen,
    otherScreens,
    moves,
    showPageIn(windowLabel) {
      const webview = windowLabel === mainWindowLabel ? mainWindowLabel : toolbarLabelOf(windowLabel);
      Object.assign(window.__QUENDA__!, {
        metadata: { currentWindow: { label: windowLabel }, currentWebview: { label: webview, windowLabel } },
      });
    },
    takeScripts(contentLabel) {
      const content = contents.get(contentLabel);
      if (!content) return [];
      return content.scripts.splice(0, content.scripts.length);
    },
  };
}
