// What the window controls do to the window that holds the page. Window "main" is only hidden by
// its close control (the tray and the shortcuts bring it back), as the user's own hide, which the
// edge pieces leave alone; a webapp window is closed, with both its web views.
import { mainWindowLabel } from '../data/windowLabels';
import { getCurrentWindow } from '../platform/window';
import { hideWindowByUser } from '../windows/windowVisibility';

export async function closeOwnWindow(): Promise<void> {
  const own = getCurrentWindow();
  if (own.label === mainWindowLabel) await hideWindowByUser(own);
  else await own.close();
}

export async function minimizeOwnWindow(): Promise<void> {
  await getCurrentWindow().minimize();
}

export async function toggleMaximizeOwnWindow(): Promise<void> {
  await getCurrentWindow().toggleMaximize();
}

// The drag strip's double click: restore a maximized window, else maximize it.
export async function maximizeOrRestoreOwnWindow(): Promise<void> {
  const own = getCurrentWindow();
  if (await own.isMaximized()) await own.unmaximize();
  else await own.maximize();
}
