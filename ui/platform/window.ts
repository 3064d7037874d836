// The program's windows as pages see and move them. A page acts on its own window
// (getCurrentWindow()) or on any other by label (new Window(label), getAllWindows()). Sizes and
// positions that come back are physical pixels; what a page sets may be logical or physical.
//
// Wire format (window:<operation>, every call with `label`, the window's):
//   show, hide, close, set_focus, center, maximize, unmaximize, toggle_maximize,
//     internal_toggle_maximize, minimize, unminimize, start_dragging -> null
//   set_always_on_top, set_decorations { value: boolean } -> null
//   set_position { value: { type: 'Logical' | 'Physical', x, y } } -> null
//   set_size { value: { type: 'Logical' | 'Physical', width, height } } -> null
//   set_title_bar_style { style } -> null (nothing to do on this system)
//   is_focused, is_visible, is_maximized, is_minimized, is_fullscreen, is_decorated, is_resizable,
//     is_closable, is_minimizable, is_maximizable, is_enabled -> boolean
//   inner_size, outer_size -> { width, height }; inner_position, outer_position -> { x, y }
//   scale_factor -> number; title -> text; theme -> 'light' | 'dark'
//   current_monitor -> Monitor | null
// and without a window: get_all_windows -> [label]; primary_monitor -> Monitor | null;
// available_monitors -> [Monitor]; monitor_from_point { x, y } -> Monitor | null;
// cursor_position -> { x, y }. A Monitor is { name, position: {x, y}, size: {width, height},
// scaleFactor }. An unknown label is refused with "window not found: <label>".
//
// Window events, emitted to the window's label (a listener with the window as target hears that
// window only): "window://moved" {x, y}; "window://resized" {width, height}; "window://focus"
// and "window://blur" (null); "window://close-requested" (null); "window://destroyed" (null);
// "window://scale-change" {scaleFactor, size}; "window://theme-changed" ('light' | 'dark').
import { invoke, listen, type EventHandler, type EventMessage, type UnlistenFn } from './core';

export class LogicalSize {
  readonly type = 'Logical' as const;
  constructor(
    readonly width: number,
    readonly height: number,
  ) {}
  toPhysical(scaleFactor: number): PhysicalSize {
    return new PhysicalSize(Math.round(this.width * scaleFactor), Math.round(this.height * scaleFactor));
  }
}

export class PhysicalSize {
  readonly type = 'Physical' as const;
  constructor(
    readonly width: number,
    readonly height: number,
  ) {}
  toLogical(scaleFactor: number): LogicalSize {
    return new LogicalSize(this.width / scaleFactor, this.height / scaleFactor);
  }
}

export class LogicalPosition {
  readonly type = 'Logical' as const;
  constructor(
    readonly x: number,
    readonly y: number,
  ) {}
  toPhysical(scaleFactor: number): PhysicalPosition {
    return new PhysicalPosition(Math.round(this.x * scaleFactor), Math.round(this.y * scaleFactor));
  }
}

export class PhysicalPosition {
  readonly type = 'Physical' as const;
  constructor(
    readonly x: number,
    readonly y: number,
  ) {}
  toLogical(scaleFactor: number): LogicalPosition {
    return new LogicalPosition(this.x / scaleFactor, this.y / scaleFactor);
  }
}

export interface Monitor {
  name: string;
  position: PhysicalPosition;
  size: PhysicalSize;
  scaleFactor: number;
}

export type Theme = 'light' | 'dark';
export type TitleBarStyle = 'visible' | 'transparent' | 'overlay';

export interface ScaleFactorChange {
  scaleFactor: number;
  size: PhysicalSize;
}

export const WindowEvents = {
  moved: 'window://moved',
  resized: 'window://resized',
  focus: 'window://focus',
  blur: 'window://blur',
  closeRequested: 'window://close-requested',
  destroyed: 'window://destroyed',
  scaleChange: 'window://scale-change',
  themeChanged: 'window://theme-changed',
} as const;

interface WireSize {
  width: number;
  height: number;
}
interface WirePosition {
  x: number;
  y: number;
}
interface WireMonitor {
  name: string;
  position: WirePosition;
  size: WireSize;
  scaleFactor: number;
}

const toSize = (wire: WireSize) => new PhysicalSize(wire.width, wire.height);
const toPosition = (wire: WirePosition) => new PhysicalPosition(wire.x, wire.y);
const toMonitor = (wire: WireMonitor | null): Monitor | null =>
  wire && { name: wire.name, position: toPosition(wire.position), size: toSize(wire.size), scaleFactor: wire.scaleFactor };

// Hands the handler the event with its payload turned into `convert`'s type.
function converting<W, T>(handler: EventHandler<T>, convert: (wire: W) => T): EventHandler<W> {
  return (message: EventMessage<W>) => handler({ ...message, payload: convert(message.payload) });
}

interface PageMetadata {
  metadata?: { currentWindow?: { label?: unknown } };
}

// The label of the window that holds this page, as the page library tells it; empty outside the
// program (every call is then refused by the missing bridge anyway).
export function currentWindowLabel(): string {
  if (typeof window === 'undefined') return '';
  const bridge = window.__QUENDA__ as (typeof window.__QUENDA__ & PageMetadata) | undefined;
  const label = bridge?.metadata?.currentWindow?.label;
  return typeof label === 'string' ? label : '';
}

export class Window {
  constructor(readonly label: string) {}

  private call<T = null>(operation: string, args: Record<string, unknown> = {}): Promise<T> {
    return invoke<T>(`window:${operation}`, { ...args, label: this.label });
  }

  // --- visibility, focus and place ---
  async show(): Promise<void> {
    await this.call('show');
  }
  async hide(): Promise<void> {
    await this.call('hide');
  }
  // A webapp window goes with both its web views; closing window "main" ends the program.
  async close(): Promise<void> {
    await this.call('close');
  }
  async setFocus(): Promise<void> {
    await this.call('set_focus');
  }
  async center(): Promise<void> {
    await this.call('center');
  }
  async setAlwaysOnTop(alwaysOnTop: boolean): Promise<void> {
    await this.call('set_always_on_top', { value: alwaysOnTop });
  }
  async setPosition(position: LogicalPosition | PhysicalPosition): Promise<void> {
    await this.call('set_position', { value: { type: position.type, x: position.x, y: position.y } });
  }
  async setSize(size: LogicalSize | PhysicalSize): Promise<void> {
    await this.call('set_size', { value: { type: size.type, width: size.width, height: size.height } });
  }

  // --- the window controls and the drag strip ---
  async minimize(): Promise<void> {
    await this.call('minimize');
  }
  async maximize(): Promise<void> {
    await this.call('maximize');
  }
  async unmaximize(): Promise<void> {
    await this.call('unmaximize');
  }
  async toggleMaximize(): Promise<void> {
    await this.call('toggle_maximize');
  }
  // Moves the window with the pointer while the primary button stays down.
  async startDragging(): Promise<void> {
    await this.call('start_dragging');
  }

  // --- questions ---
  isFocused(): Promise<boolean> {
    return this.call<boolean>('is_focused');
  }
  isVisible(): Promise<boolean> {
    return this.call<boolean>('is_visible');
  }
  isMaximized(): Promise<boolean> {
    return this.call<boolean>('is_maximized');
  }
  isFullscreen(): Promise<boolean> {
    return this.call<boolean>('is_fullscreen');
  }
  isEnabled(): Promise<boolean> {
    return this.call<boolean>('is_enabled');
  }
  async innerSize(): Promise<PhysicalSize> {
    return toSize(await this.call<WireSize>('inner_size'));
  }
  async innerPosition(): Promise<PhysicalPosition> {
    return toPosition(await this.call<WirePosition>('inner_position'));
  }
  scaleFactor(): Promise<number> {
    return this.call<number>('scale_factor');
  }

  // --- events of this window ---
  listen<T>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> {
    return listen<T>(event, handler, { target: this.label });
  }
  // The new position of the window, physical pixels.
  onMoved(handler: EventHandler<PhysicalPosition>): Promise<UnlistenFn> {
    return this.listen<WirePosition>(WindowEvents.moved, converting(handler, toPosition));
  }
  // true when the window got the focus, false when it lost it.
  async onFocusChanged(handler: EventHandler<boolean>): Promise<UnlistenFn> {
    const gained = await this.listen<null>(WindowEvents.focus, converting(handler, () => true));
    try {
      const lost = await this.listen<null>(WindowEvents.blur, converting(handler, () => false));
      return () => {
        gained();
        lost();
      };
    } catch (error) {
      gained();
      throw error;
    }
  }
}

// The window that holds this page.
export function getCurrentWindow(): Window {
  return new Window(currentWindowLabel());
}

// Every window of the program.
export async function getAllWindows(): Promise<Window[]> {
  const labels = await invoke<string[]>('window:get_all_windows', {});
  return labels.map((label) => new Window(label));
}

export async function availableMonitors(): Promise<Monitor[]> {
  const monitors = await invoke<WireMonitor[]>('window:available_monitors', {});
  return monitors.map((monitor) => toMonitor(monitor)!);
}

// The drag-region marker: a primary press on an element that carries this attribute (on that
// element itself, not on what lies inside it) moves the page's window with the pointer, and a
// double press toggles its maximization, as a title bar would. The value "false" turns it off.
export const dragRegionAttribute = 'data-quenda-drag-region';

function onDragRegionPress(event: MouseEvent): void {
  if (event.button !== 0) return;
  const target = event.target;
  if (!(target instanceof Element) || !target.hasAttribute(dragRegionAttribute)) return;
  if (target.getAttribute(dragRegionAttribute) === 'false') return;
  event.preventDefault();
  const own = getCurrentWindow();
  const done =
    event.detail === 2 ? invoke('window:internal_toggle_maximize', { label: own.label }) : own.startDragging();
  done.catch((error: unknown) => console.error(error));
}

const watchedDocuments = new WeakSet<Document>();

// Every page that loads this module honours the marker; a document is watched once.
function watchDragRegions(doc: Document): void {
  if (watchedDocuments.has(doc)) return;
  watchedDocuments.add(doc);
  doc.addEventListener('mousedown', onDragRegionPress);
}

if (typeof document !== 'undefined') watchDragRegions(document);
