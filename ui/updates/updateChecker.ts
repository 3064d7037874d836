// The update checker of the main page: one check when the page loads, more when the user asks
// (the version panel's Check Update). An update found opens its confirmation dialog; OK
// downloads, verifies and installs it and starts the program again as the new version. A check
// that fails is silent at start; the version panel tells the user when the check they asked for
// failed. The native side holds a found update until the page gives it back: when its dialog
// closes, or at once when a dialog is up already.
import { createElement, useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import { logger } from '../base/logger';
import { relaunch } from '../platform/process';
import { check, type Update } from '../platform/updater';
import { UpdateDialog } from './UpdateDialog';

let checkedInPage = false;
let dialogOpen = false;

// Gives the native side's handle of a found update back; one that is gone already only logs.
function release(update: Update): void {
  update.close().catch((error: unknown) => logger.warn('【update】close', error));
}

// The dialog lives in a root of its own, so it stays up whichever part of the page asked.
function openUpdateDialog(update: Update): void {
  if (dialogOpen) {
    release(update);
    return;
  }
  dialogOpen = true;
  const container = document.createElement('div');
  document.body.appendChild(container);
  const root = createRoot(container);
  // Called as the dialog finishes closing (Cancel, or installed), inside a render: the root
  // goes right after it, and the update is given back.
  const close = () =>
    setTimeout(() => {
      dialogOpen = false;
      root.unmount();
      container.remove();
      release(update);
    });
  root.render(
    createElement(UpdateDialog, {
      version: update.version,
      notes: update.body,
      install: async (onEvent) => {
        await update.downloadAndInstall(onEvent);
        await relaunch();
      },
      onClose: close,
    }),
  );
}

export type CheckAnswer = 'latest' | 'failed' | undefined;

// One check: "latest" when no update is offered, "failed" when the check failed (no network,
// the update server unreachable, a bad manifest); nothing when an update is offered (its dialog
// takes over).
export async function init(): Promise<CheckAnswer> {
  let update: Update | null;
  try {
    update = await check();
  } catch (error) {
    logger.error('【update】check', error);
    return 'failed';
  }
  if (!update) return 'latest';
  openUpdateDialog(update);
  return undefined;
}

export function startUpdateChecker(needInit = true): void {
  if (!needInit && checkedInPage) return;
  checkedInPage = true;
  // The check at start says nothing when it fails.
  void init();
}

export interface UpdateCheckerOptions {
  needInit?: boolean;
}

// The home screen starts it with a check; the version panel without one, and calls init.
export function useUpdateChecker({ needInit = true }: UpdateCheckerOptions = {}) {
  useEffect(() => startUpdateChecker(needInit), [needInit]);
  return { init };
}
