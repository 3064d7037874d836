// The program's web views as pages see them: each with its own label and its window's. Window
// "main" is filled by one web view of the same label; a webapp window holds its toolbar web view
// (window label + "_toolbar") above its content web view (window label + "_main").
//
// Wire format (webview:<operation>): get_all_webviews {} -> [{ label, windowLabel }];
// webview_position { label } -> { x, y } (in its window); webview_size { label } ->
// { width, height } (physical pixels); internal_toggle_devtools {} -> null, for the calling
// page's own inspector. An unknown label is refused with "webview not found: <label>".
import { invoke } from './core';
import { PhysicalPosition, PhysicalSize, Window } from './window';

interface PageMetadata {
  metadata?: { currentWebview?: { label?: unknown; windowLabel?: unknown } };
}

export class Webview {
  constructor(
    readonly label: string,
    readonly windowLabel: string,
  ) {}

  // The window that holds it.
  get window(): Window {
    return new Window(this.windowLabel);
  }

  // Where it sits in its window.
  async position(): Promise<PhysicalPosition> {
    const { x, y } = await invoke<{ x: number; y: number }>('webview:webview_position', { label: this.label });
    return new PhysicalPosition(x, y);
  }

  async size(): Promise<PhysicalSize> {
    const { width, height } = await invoke<{ width: number; height: number }>('webview:webview_size', { label: this.label });
    return new PhysicalSize(width, height);
  }
}

// The web view that shows this page (empty labels outside the program).
export function getCurrentWebview(): Webview {
  const bridge =
    typeof window === 'undefined' ? undefined : (window.__QUENDA__ as (typeof window.__QUENDA__ & PageMetadata) | undefined);
  const current = bridge?.metadata?.currentWebview;
  const text = (value: unknown) => (typeof value === 'string' ? value : '');
  return new Webview(text(current?.label), text(current?.windowLabel));
}

export async function getAllWebviews(): Promise<Webview[]> {
  const all = await invoke<{ label: string; windowLabel: string }[]>('webview:get_all_webviews', {});
  return all.map(({ label, windowLabel }) => new Webview(label, windowLabel));
}

// Opens this page's inspector, or closes it when it is open.
export async function toggleDevtools(): Promise<void> {
  await invoke('webview:internal_toggle_devtools', {});
}
