// The two context menus of the home screen: the background menu ("home-global-id"), shown by a
// right click anywhere on the board that a tile does not handle, and the tile menu
// ("webview-global-id"), shown by a right click on a tile with its group id and label (and which
// of the group's tiles under that label it is, for Delete). Opening one closes the other.
import { useCallback, useMemo, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { isMenuKey, shortcutLabel, type KeyPress } from '../hotKeys';
import { ContextMenu, type MenuPlace } from './ContextMenu';
import type { MenuLine } from './menuEntries';

export const backgroundMenuId = 'home-global-id';
export const tileMenuId = 'webview-global-id';

// The operations behind the entries. An operation that is not there leaves its entry doing
// nothing.
export interface HomeMenuOperations {
  reload(): void;
  addWebsite?(): void;
  addGroup?(): void;
  toggleSettings?(): void;
  resetGroups(): Promise<unknown>;
  editWebsite?(groupId: string, label: string): void;
  removeWebapp(groupId: string, label: string, occurrence?: number): Promise<unknown>;
  refreshIcon?(groupId: string, label: string): Promise<unknown> | void;
  openDefaultBrowser?(groupId: string, label: string): void;
  centerShow?(groupId: string, label: string): void;
}

type OpenMenu =
  | { id: typeof backgroundMenuId; place: MenuPlace }
  | { id: typeof tileMenuId; place: MenuPlace; groupId: string; label: string; occurrence?: number };

// The right click that opened a menu is marked, so the menus' own "close on right click" lets it
// pass.
const openedMenu = new WeakSet<Event>();

// Logs what an operation reports when it fails; a menu has nowhere to show it.
const settle = (result: unknown) => {
  if (result instanceof Promise) result.catch((error: unknown) => console.log('【菜单】', error));
};

export function useHomeMenus(operations: HomeMenuOperations, macOS: boolean, rerender: () => void) {
  const { t } = useTranslation();
  const [open, setOpen] = useState<OpenMenu | null>(null);
  const close = useCallback(() => setOpen(null), []);

  const displayMenu = useCallback((event: MouseEvent) => {
    event.preventDefault();
    // The dialogs, the settings sheet and the menus themselves are drawn outside the board, but
    // their right clicks still come up here through the component tree: only a right click on the
    // board itself opens its menu.
    if (!(event.currentTarget as Node).contains(event.target as Node)) return;
    openedMenu.add(event.nativeEvent);
    setOpen({ id: backgroundMenuId, place: { x: event.clientX, y: event.clientY } });
  }, []);

  const displayWebappMenu = useCallback(
    (groupId: string, label: string, occurrence?: number) => (event: MouseEvent) => {
      event.preventDefault();
      openedMenu.add(event.nativeEvent);
      setOpen({ id: tileMenuId, place: { x: event.clientX, y: event.clientY }, groupId, label, occurrence });
    },
    [],
  );

  const backgroundLines = useMemo<MenuLine[]>(() => {
    const keyed = (character: string) => ({
      shortcut: shortcutLabel(character, macOS),
      keyTest: (event: KeyPress) => isMenuKey(event, character, macOS),
    });
    return [
      { key: 'refresh', label: t('refresh'), action: operations.reload },
      { key: 'addWebsite', label: t('addWebsite'), ...keyed('n'), action: () => operations.addWebsite?.() },
      { key: 'addGroup', label: t('addGroup'), ...keyed('g'), action: () => operations.addGroup?.() },
      'separator',
      { key: 'settings', label: t('settings'), ...keyed(','), action: () => operations.toggleSettings?.() },
      { key: 'updateWebsite', label: t('updateWebsite'), action: () => settle(operations.resetGroups()) },
    ];
  }, [t, macOS, operations]);

  const tileLines = useMemo<MenuLine[]>(() => {
    if (open?.id !== tileMenuId) return [];
    const { groupId, label, occurrence } = open;
    return [
      { key: 'update', label: t('update'), action: () => operations.editWebsite?.(groupId, label) },
      // Only the tile chosen, also where another of its group has the same label.
      { key: 'delete', label: t('delete'), action: () => settle(operations.removeWebapp(groupId, label, occurrence)) },
      {
        key: 'refreshIcon',
        label: t('refreshIcon'),
        action: () => settle(Promise.resolve(operations.refreshIcon?.(groupId, label)).then(rerender)),
      },
      'separator',
      { key: 'openOutSide', label: t('openOutSide'), action: () => operations.openDefaultBrowser?.(groupId, label) },
      { key: 'centerShow', label: t('centerShow'), action: () => operations.centerShow?.(groupId, label) },
    ];
  }, [t, open, operations, rerender]);

  const isOpeningEvent = useCallback((event: Event) => openedMenu.has(event), []);

  const menus = (
    <>
      <ContextMenu
        id={backgroundMenuId}
        place={open?.id === backgroundMenuId ? open.place : null}
        lines={backgroundLines}
        onClose={close}
        isOpeningEvent={isOpeningEvent}
      />
      <ContextMenu
        id={tileMenuId}
        place={open?.id === tileMenuId ? open.place : null}
        lines={tileLines}
        onClose={close}
        isOpeningEvent={isOpeningEvent}
      />
    </>
  );

  return { menus, displayMenu, displayWebappMenu, openMenu: open?.id ?? null };
}
