// The one place where the interface opens the window of a webapp: it brings an open window of the
// webapp forward, or checks that the site answers and asks the host for a new window, sized and
// announced with a user agent from the record and the presets.
import { readLocalText } from '../base/localState';
import { logger } from '../base/logger';
import { showErrorToast } from '../base/toast';
import type { Webapp } from '../data/types';
import { webappWindowLabel } from '../data/windowLabels';
import { i18n } from '../i18n/i18n';
import { showWindowByUser } from '../windows/windowVisibility';
import { invoke } from '../platform/core';
import { availableMonitors, LogicalSize, type Window } from '../platform/window';
import { osTypeCache } from '../windows/osType';
import { placementOnScreen } from './placement';
import { isUrlReachable } from './reachability';
import { findWindowByLabel } from '../windows/windowLookup';
import { windowOpenArgs, type WindowOpenArgs } from './windowOpenArgs';

export interface OpenWebappOptions {
  group: string;
  w: Webapp;
  // Run with the window label when the window is open already (the search bar navigates it).
  existCb?: (windowLabel: string) => unknown;
  // Run with the new window once it has its final size (a group's "open all" centres it).
  runCb?: (window: Window) => unknown;
}

export const accountMultiKey = 'accountMulti';

// The multi-account switch as it stands now: on unless something other than true is stored.
function accountMultiEnabled(): boolean {
  return readLocalText(accountMultiKey, true) === 'true';
}

// Opens in flight, by window label: a second open of the same webapp (a double click on its
// tile) waits for the first and then finds its window, instead of racing it for the label.
const opening = new Map<string, Promise<unknown>>();

async function bringForward(windowLabel: string, existCb: OpenWebappOptions['existCb']): Promise<boolean> {
  const existing = await findWindowByLabel(windowLabel);
  if (!existing) return false;
  // Shown by the user: a window they had hidden is theirs no more, and one that edge hiding left
  // out of sight comes back on the screen (the edge revealer of its page sees to that).
  await showWindowByUser(existing);
  await existing.setFocus();
  if (existCb) await existCb(windowLabel);
  return true;
}

// A stored position that no screen shows any more is dropped: the window opens centred.
async function keepReachablePosition(args: WindowOpenArgs): Promise<boolean> {
  const { x, y, width } = args.webview;
  if (x === 0 && y === 0) return false;
  let monitors;
  try {
    monitors = await availableMonitors();
  } catch {
    return false;
  }
  if (monitors.length === 0 || placementOnScreen({ x, y, width }, monitors)) return false;
  args.webview.x = 0;
  args.webview.y = 0;
  return true;
}

// The host answers on Windows before the window has its final size; it is set once more.
function sizeAgainLater(windowLabel: string, width: number, height: number, runCb: OpenWebappOptions['runCb']): void {
  setTimeout(() => {
    void (async () => {
      const window = await findWindowByLabel(windowLabel);
      if (!window || width === 0 || height === 0) return;
      void window.setSize(new LogicalSize(width, height)).catch(() => undefined);
      if (runCb) await runCb(window);
    })().catch(() => undefined);
  }, 250);
}

async function openNew({ group, w, existCb, runCb }: OpenWebappOptions, windowLabel: string): Promise<void> {
  if (await bringForward(windowLabel, existCb)) return;
  if (!(await isUrlReachable(w.url))) {
    showErrorToast(i18n.t('checkUrl'));
    return;
  }
  try {
    const args = windowOpenArgs(group, w, accountMultiEnabled());
    const centre = await keepReachablePosition(args);
    logger.info('【打开窗口】', args);
    await invoke('init_remote_webview', { ...args });
    if (centre) {
      const window = await findWindowByLabel(windowLabel);
      await window?.center().catch((error: unknown) => console.error('【打开窗口】', error));
    }
    if (osTypeCache() === 'Windows') sizeAgainLater(windowLabel, args.webview.width, args.webview.height, runCb);
  } catch (error) {
    console.error('【打开窗口】', error);
    showErrorToast(i18n.t('windowNotOpen'));
  }
}

export async function openWebappWindow(options: OpenWebappOptions): Promise<void> {
  const { group, w, existCb } = options;
  if (!w?.label) {
    console.error('Webview ID is required', w);
    return;
  }
  const windowLabel = webappWindowLabel(group, w.label);
  const earlier = opening.get(windowLabel);
  if (earlier) {
    await earlier.catch(() => undefined);
    try {
      await bringForward(windowLabel, existCb);
    } catch (error) {
      console.error('【打开窗口】', error);
    }
    return;
  }
  const run = openNew(options, windowLabel).catch((error: unknown) => {
    // A failed look-up of the open windows: nothing opened, and the user is told.
    console.error('【打开窗口】', error);
    showErrorToast(i18n.t('windowNotOpen'));
  });
  opening.set(windowLabel, run);
  try {
    await run;
  } finally {
    opening.delete(windowLabel);
  }
}
