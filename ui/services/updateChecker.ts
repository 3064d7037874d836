// The update checker of the main page: one check when the page loads, more when the user asks
// (the version panel's Check Update). An update found opens its confirmation dialog; OK
// downloads, verifies and installs it and starts the program again as the new version. A check
// that fails shows nothing.
import { createElement, useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import { logger } from '../app/logger';
import { relaunch } from '../platform/process';
import { check, type Update } from '../platform/updater';
import { UpdateDialog } from './UpdateDialog';

let checkedInPage = false;
let dialogOpen = false;

// The dialog lives in a root of its own, so it stays up whichever part of the page asked.
function openUpdateDialog(update: Update): void {
  if (dialogOpen) return;
  dialogOpen = true;
  const container = document.createElement('div');
  document.body.appendChild(container);
  const root = createRoot(container);
  // Called as the dialog finishes closing, inside a render: the root goes right after it.
  const close = () =>
    setTimeout(() => {
      dialogOpen = false;
      root.unmount();
      container.remove();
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

// One check: "latest" when no update is offered; nothing when one is (its dialog takes over)
// or when the check failed.
export async function init(): Promise<'latest' | undefined> {
  let update: Update | null;
  try {
    update = await check();
  } catch (error) {
    logger.error('【update】check', error);
    return undefined;
  }
  if (!update) return 'latest';
  openUpdateDialog(update);
  return undefined;
}

export function startUpdateChecker(needInit = true): void {
  if (!needInit && checkedInPage) return;
  checkedInPage = true;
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
