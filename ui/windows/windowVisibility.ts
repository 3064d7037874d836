// Hiding and showing the program's windows at once, for the global shortcuts. A webapp window is
// any window other than "main". Every window's call is made at once, and an action finishes when
// all of them have; one window that fails (closed meanwhile) does not keep the others from
// changing. Hides are remembered as the user's, so the edge pieces leave those windows alone.
import { mainWindowLabel } from '../data/windowLabels';
import { getAllWindows, type Window } from '../platform/window';
import { clearHiddenByUser, markHiddenByUser } from './userHiddenWindows';

async function webappWindows(): Promise<Window[]> {
  return (await getAllWindows()).filter((window) => window.label !== mainWindowLabel);
}

async function hideEach(windows: Window[]): Promise<void> {
  markHiddenByUser(windows.map((window) => window.label));
  await Promise.allSettled(windows.map((window) => window.hide()));
}

async function showEach(windows: Window[]): Promise<void> {
  clearHiddenByUser(windows.map((window) => window.label));
  await Promise.allSettled(windows.map((window) => window.show()));
}

export async function hideAllWindows(): Promise<void> {
  await hideEach(await getAllWindows());
}

// Gives no window the focus.
export async function showAllWindows(): Promise<void> {
  await showEach(await getAllWindows());
}

export async function hideWebappWindows(): Promise<void> {
  await hideEach(await webappWindows());
}

export async function showWebappWindows(): Promise<void> {
  await showEach(await webappWindows());
}

// One window hidden or shown by the user's own action (a toggle, the tray, a close control).
export async function hideWindowByUser(window: Window): Promise<void> {
  await hideEach([window]);
}

export async function showWindowByUser(window: Window): Promise<void> {
  await showEach([window]);
}
