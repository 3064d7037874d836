// Edge hiding for the window that holds this page: the edge hider, its focus watcher and the
// edge revealer, started once per page load (the main page for window "main", each toolbar page
// for its webapp window).
import { useEffect } from 'react';
import { logger } from '../app/logger';
import { askOsType, osTypeCache } from '../launcher/osType';
import { getCurrentWindow } from '../platform/window';
import { EdgeHider } from './edgeHider';
import { EdgeRevealer } from './edgeRevealer';
import { startFocusWatcher } from './focusWatcher';
import { initSlideStore } from './slideState';

let started = false;

export function startEdgeHiding(): void {
  if (started) return;
  started = true;
  const window = getCurrentWindow();
  initSlideStore(window.label);
  const hider = new EdgeHider(window);
  hider.start().catch((error: unknown) => logger.error('【初始化窗口位置】', error));
  new EdgeRevealer(window.label).start().catch((error: unknown) => logger.error('【edge】', error));
  // The focus watcher starts once the page knows the system it runs on.
  void (osTypeCache() !== '' ? Promise.resolve(osTypeCache()) : askOsType()).then((osType) => {
    if (osType !== '') startFocusWatcher(hider);
  });
}

export function useEdgeHiding(): void {
  useEffect(() => startEdgeHiding(), []);
}
