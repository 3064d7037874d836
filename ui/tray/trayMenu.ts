// The tray icon of the program with its menu: Center Show, About, a separator, Restart and Exit,
// in the interface language of the moment it is built. There is one tray per program run; a
// main page that loads again (after a reset of the board, say) gives that tray a fresh menu, so
// the items act on the page that is alive now rather than on the one that went.
import { useEffect } from 'react';
import { logger } from '../base/logger';
import { i18n } from '../i18n/i18n';
import { Menu } from '../platform/menu';
import { resolveResource } from '../platform/path';
import { relaunch } from '../platform/process';
import { TrayIcon } from '../platform/tray';
import { getCurrentWindow } from '../platform/window';
import { showWindowByUser } from '../windows/windowVisibility';

export const trayId = 'main';
export const trayIconPath = 'icons/icon.ico';

// Brings the page's window (window "main") back to the middle of the screen, with the focus.
export async function centerShow(): Promise<void> {
  const window = getCurrentWindow();
  await showWindowByUser(window);
  await window.center();
  await window.setFocus();
}

async function trayMenu(): Promise<Menu> {
  const t = (key: string) => i18n.t(key);
  return Menu.new({
    id: trayId,
    items: [
      { id: 'centerShow', text: t('centerShow'), action: () => void centerShow().catch((error) => logger.error('【useTray】centerShow', error)) },
      { item: { About: { name: 'Quenda', version: t('proVersion'), icon: await resolveResource(trayIconPath) } }, text: t('about') },
      { item: 'Separator' },
      { id: 'restart', text: t('restart'), action: () => void relaunch().catch((error) => logger.error('【useTray】restart', error)) },
      { item: 'Quit', text: t('exit') },
    ],
  });
}

let started = false;

export async function startTrayMenu(): Promise<void> {
  if (started) return;
  started = true;
  try {
    logger.info('【useTray】init');
    const existing = await TrayIcon.getById(trayId);
    const icon = await resolveResource(trayIconPath);
    logger.info('【useTray】icon', icon);
    const menu = await trayMenu();
    if (existing) await existing.setMenu(menu);
    else await TrayIcon.new({ id: trayId, tooltip: 'Quenda', menu, icon });
  } catch (error) {
    logger.error('【useTray】init error', error);
  }
}

// The home screen's tray, built when it first renders.
export function useTrayMenu(): void {
  useEffect(() => void startTrayMenu(), []);
}
