// The label of the window that holds this page's web view: "main" for the main window, "qd-" +
// group id + "-" + webapp label for a webapp window (whose toolbar page is this same interface).
// The toolbar page finds its own record in local storage under this label.
//
// The page library does not carry the label yet; until it does, it is read from the bridge's
// page metadata, and an empty text stands for "not known" (then no record is found).
interface PageMetadata {
  metadata?: { currentWindow?: { label?: unknown } };
}

export function ownWindowLabel(): string {
  if (typeof window === 'undefined') return '';
  const bridge = window.__QUENDA__ as (typeof window.__QUENDA__ & PageMetadata) | undefined;
  const label = bridge?.metadata?.currentWindow?.label;
  return typeof label === 'string' ? label : '';
}
