// The tray service: icons in the panel's tray, each with a menu (menu.ts). One tray per id for
// the whole program, so a page that loads again finds its tray with getById instead of making
// a second one. Without a tray host on the desktop the tray is made all the same and every
// call answers; it shows once a host appears.
//
// Wire format (tray:<operation>): new { options: { id?, tooltip?, title?, menu?, icon? } } ->
// { rid, id } (menu: a menu's rid; icon: a path or image rid, image.ts); get_by_id { id } ->
// rid | null; remove_by_id { id } ; set_icon { rid, icon } ; set_menu { rid, menu } ;
// set_tooltip { rid, tooltip } ; set_title { rid, title } ; set_visible { rid, visible } ;
// set_icon_as_template { rid, asTemplate }, set_show_menu_on_left_click { rid, onLeft },
// set_temp_dir_path { rid, path } -> null (nothing to do on this desktop). A second tray with
// an id in use is refused.
import { invoke } from './core';
import { iconArg, type ImageSource } from './image';
import type { Menu, Submenu } from './menu';

export interface TrayIconOptions {
  // Made up by the service when not given ("tray-1", ...).
  id?: string;
  tooltip?: string;
  // Text beside the icon, where the panel shows one.
  title?: string;
  menu?: Menu | Submenu;
  icon?: ImageSource;
}

export class TrayIcon {
  private constructor(
    readonly rid: number,
    readonly id: string,
  ) {}

  static async new(options: TrayIconOptions = {}): Promise<TrayIcon> {
    const { menu, icon, ...rest } = options;
    const sent: Record<string, unknown> = Object.fromEntries(Object.entries(rest).filter(([, value]) => value !== undefined));
    if (menu) sent.menu = menu.rid;
    if (icon !== undefined) sent.icon = iconArg(icon);
    const made = await invoke<{ rid: number; id: string }>('tray:new', { options: sent });
    return new TrayIcon(made.rid, made.id);
  }

  // The tray with this id, made by any page of the program; null when there is none.
  static async getById(id: string): Promise<TrayIcon | null> {
    const rid = await invoke<number | null>('tray:get_by_id', { id });
    return rid === null ? null : new TrayIcon(rid, id);
  }

  // Takes the tray with this id off the panel.
  static async removeById(id: string): Promise<void> {
    await invoke('tray:remove_by_id', { id });
  }

  async setIcon(icon: ImageSource | null): Promise<void> {
    await invoke('tray:set_icon', { rid: this.rid, icon: iconArg(icon) });
  }

  async setMenu(menu: Menu | Submenu | null): Promise<void> {
    await invoke('tray:set_menu', { rid: this.rid, menu: menu ? menu.rid : null });
  }

  async setTooltip(tooltip: string | null): Promise<void> {
    await invoke('tray:set_tooltip', { rid: this.rid, tooltip });
  }

  async setTitle(title: string | null): Promise<void> {
    await invoke('tray:set_title', { rid: this.rid, title });
  }

  async setVisible(visible: boolean): Promise<void> {
    await invoke('tray:set_visible', { rid: this.rid, visible });
  }

  // Template icons and left-click settings belong to other desktops; kept for pages written
  // for them.
  async setIconAsTemplate(asTemplate: boolean): Promise<void> {
    await invoke('tray:set_icon_as_template', { rid: this.rid, asTemplate });
  }

  async setShowMenuOnLeftClick(onLeft: boolean): Promise<void> {
    await invoke('tray:set_show_menu_on_left_click', { rid: this.rid, onLeft });
  }

  async setTempDirPath(path: string | null): Promise<void> {
    await invoke('tray:set_temp_dir_path', { rid: this.rid, path });
  }

  // Takes the tray off the panel and frees its id.
  async close(): Promise<void> {
    await invoke('resources:close', { rid: this.rid });
  }
}
