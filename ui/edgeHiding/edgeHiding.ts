// Edge hiding for the window that holds this page: the edge hider, its focus watcher and the
// edge revealer, started once per page load (the main page for window "main", each toolbar page
// for its webapp window), and stopped with the component that started them.
import { useEffect } from 'react';
import { logger } from '../base/logger';
import { askOsType, osTypeCache } from '../windows/osType';
import { getCurrentWindow } from '../platform/window';
import { EdgeHider } from './edgeHider';
import { EdgeRevealer } from './edgeRevealer';
import { startFocusWatcher } from './focusWatcher';
import { initSlideStore } from './slideState';

let started = false;

export function startEdgeHiding(): () => void {
  if (started) return () => undefined;
  started = true;
  let stopped = false;
  let stopFocusWatcher: (() => void) | undefined;
  const window = getCurrentWindow();
  initSlideStore(window.label);
  const hider = new EdgeHider(window);
  hider.start().catch((error: unknown) => logger.error('【初始化窗口位置】', error));
  const revealer = new EdgeRevealer(window.label);
  revealer.start().catch((error: unknown) => logger.error('【edge】', error));
  // The focus watcher starts once the page knows the system it runs on.
  void (osTypeCache() !== '' ? Promise.resolve(osTypeCache()) : askOsType()).then((osType) => {
    if (osType !== '' && !stopped) stopFocusWatcher = startFocusWatcher(hider);
  });
  return () => {
    stopped = true;
    started = false;
    stopFocusWatcher?.();
    hider.stop();
    revealer.stop();
  };
}

export function useEdgeHiding(): void {
  useEffect(() => startEdgeHiding(), []);
}
