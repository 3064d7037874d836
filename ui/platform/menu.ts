// The menu service: menus of items for trays (tray.ts) and for popping up over a window.
// Menus hold their items by reference: an item changed later changes every menu showing it.
//
// Wire format (menu:<operation>): new { kind, options } -> { rid, id }, kind one of "Menu",
// "Submenu", "MenuItem", "Check", "Icon", "Predefined"; options { id?, text, enabled?,
// accelerator?, checked?, icon?, items?, handler?, item? } where items are resource ids,
// icon a path or image rid (image.ts), and item the predefined entry: "Separator", "Quit",
// or { About: { name?, version?, icon? } }. create_default {} -> { rid, id }; append / prepend
// { rid, items } ; insert { rid, items, position } ; remove { rid, item } ; remove_at { rid,
// position } -> { rid, id, kind } | null ; items { rid } -> [{ rid, id, kind }] ; get { rid,
// id } -> { rid, id, kind } | null ; text / set_text { rid, text } ; is_enabled / set_enabled
// { rid, enabled } ; is_checked / set_checked { rid, checked } ; set_accelerator { rid,
// accelerator } ; set_icon { rid, icon } ; popup { rid, window?, at?: { x, y } } ;
// set_as_app_menu / set_as_window_menu / set_as_help_menu_for_nsapp /
// set_as_windows_menu_for_nsapp { rid } -> null (nothing to do on this desktop).
//
// Actions: an item made with an action carries this page's channel id as `handler`; when the
// user picks it, the event "menu-item-<channel id>" with the payload { id, rid } reaches this
// page (and no other), and the action runs. The About entry shows the About box, and Quit ends
// the program with exit code 0, without the page. A page that is reloaded starts a new channel:
// items made by the page before lose their actions.
import { iconArg, type ImageSource } from './image';
import { invoke, listen, type UnlistenFn } from './core';

export type MenuItemKind = 'MenuItem' | 'Check' | 'Icon' | 'Predefined' | 'Submenu';
export type MenuAction = (id: string) => void;

interface ItemDescription {
  rid: number;
  id: string;
  kind: MenuItemKind | 'Menu';
}

// This page's channel, and the actions by item rid.
const channel = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
const actions = new Map<number, MenuAction>();
let listening: Promise<UnlistenFn> | undefined;

function pickedItem(payload: unknown): { id: string; rid: number } | undefined {
  if (typeof payload !== 'object' || payload === null) return undefined;
  const { id, rid } = payload as Record<string, unknown>;
  return typeof id === 'string' && typeof rid === 'number' ? { id, rid } : undefined;
}

// Listens once per page; a failed attempt is tried again with the next item.
function listenForPicks(): Promise<UnlistenFn> {
  listening ??= listen(`menu-item-${channel}`, (message) => {
    const picked = pickedItem(message.payload);
    if (picked) actions.get(picked.rid)?.(picked.id);
  }).catch((error: unknown) => {
    listening = undefined;
    throw error;
  });
  return listening;
}

async function create(kind: string, options: Record<string, unknown>, action?: MenuAction): Promise<ItemDescription> {
  if (action) await listenForPicks();
  const made = await invoke<{ rid: number; id: string }>('menu:new', { kind, options: action ? { ...options, handler: channel } : options });
  if (action) actions.set(made.rid, action);
  return { ...made, kind: kind as ItemDescription['kind'] };
}

// Leaves out what was not given, so that the service applies its defaults.
function given(options: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(options).filter(([, value]) => value !== undefined));
}

// Every item and submenu.
abstract class Item {
  constructor(
    readonly rid: number,
    readonly id: string,
    readonly kind: MenuItemKind,
  ) {}

  // Gives the handle back; the item stays in the menus that hold it, and so does its action.
  async close(): Promise<void> {
    await invoke('resources:close', { rid: this.rid });
  }
}

abstract class TextItem extends Item {
  text(): Promise<string> {
    return invoke<string>('menu:text', { rid: this.rid });
  }

  async setText(text: string): Promise<void> {
    await invoke('menu:set_text', { rid: this.rid, text });
  }

  isEnabled(): Promise<boolean> {
    return invoke<boolean>('menu:is_enabled', { rid: this.rid });
  }

  async setEnabled(enabled: boolean): Promise<void> {
    await invoke('menu:set_enabled', { rid: this.rid, enabled });
  }
}

export interface MenuItemOptions {
  id?: string;
  text: string;
  enabled?: boolean;
  // A shortcut text shown beside the item ("Control+Q").
  accelerator?: string;
  action?: MenuAction;
}

export class MenuItem extends TextItem {
  static async new(options: MenuItemOptions): Promise<MenuItem> {
    const { action, ...rest } = options;
    const made = await create('MenuItem', given({ ...rest }), action);
    return new MenuItem(made.rid, made.id, 'MenuItem');
  }

  async setAccelerator(accelerator: string | null): Promise<void> {
    await invoke('menu:set_accelerator', { rid: this.rid, accelerator });
  }
}

export interface CheckMenuItemOptions extends MenuItemOptions {
  checked?: boolean;
}

export class CheckMenuItem extends MenuItem {
  static override async new(options: CheckMenuItemOptions): Promise<CheckMenuItem> {
    const { action, ...rest } = options;
    const made = await create('Check', given({ ...rest }), action);
    return new CheckMenuItem(made.rid, made.id, 'Check');
  }

  isChecked(): Promise<boolean> {
    return invoke<boolean>('menu:is_checked', { rid: this.rid });
  }

  async setChecked(checked: boolean): Promise<void> {
    await invoke('menu:set_checked', { rid: this.rid, checked });
  }
}

export interface IconMenuItemOptions extends MenuItemOptions {
  icon?: ImageSource;
}

export class IconMenuItem extends MenuItem {
  static override async new(options: IconMenuItemOptions): Promise<IconMenuItem> {
    const { action, icon, ...rest } = options;
    const made = await create('Icon', given({ ...rest, icon: icon === undefined ? undefined : iconArg(icon) }), action);
    return new IconMenuItem(made.rid, made.id, 'Icon');
  }

  async setIcon(icon: ImageSource | null): Promise<void> {
    await invoke('menu:set_icon', { rid: this.rid, icon: iconArg(icon) });
  }
}

export interface AboutMetadata {
  name?: string;
  version?: string;
  icon?: string;  // a path, as for every icon
}

export type PredefinedItem = 'Separator' | 'Quit' | { About: AboutMetadata | null };

export interface PredefinedMenuItemOptions {
  item: PredefinedItem;
  text?: string;
}

export class PredefinedMenuItem extends TextItem {
  static async new(options: PredefinedMenuItemOptions): Promise<PredefinedMenuItem> {
    const made = await create('Predefined', given({ ...options }));
    return new PredefinedMenuItem(made.rid, made.id, 'Predefined');
  }
}

// What `items` of a menu may hold: items made before, or options of new ones (a plain
// MenuItem, or a Check, Icon, Predefined or Submenu item by the options it has).
export type MenuItemLike = Item | MenuItemOptions | CheckMenuItemOptions | IconMenuItemOptions | PredefinedMenuItemOptions | SubmenuOptions;

async function toItem(entry: MenuItemLike): Promise<Item> {
  if (entry instanceof Item) return entry;
  if ('item' in entry) return PredefinedMenuItem.new(entry);
  if ('items' in entry) return Submenu.new(entry);
  if ('checked' in entry) return CheckMenuItem.new(entry);
  if ('icon' in entry) return IconMenuItem.new(entry);
  return MenuItem.new(entry as MenuItemOptions);
}

async function toRids(entries: MenuItemLike | MenuItemLike[]): Promise<number[]> {
  const list = Array.isArray(entries) ? entries : [entries];
  const items: Item[] = [];
  for (const entry of list) items.push(await toItem(entry));
  return items.map((item) => item.rid);
}

function fromDescription(description: ItemDescription): Item | Menu {
  switch (description.kind) {
    case 'Menu':
      return new Menu(description.rid, description.id);
    case 'Submenu':
      return new Submenu(description.rid, description.id, 'Submenu');
    case 'Check':
      return new CheckMenuItem(description.rid, description.id, 'Check');
    case 'Icon':
      return new IconMenuItem(description.rid, description.id, 'Icon');
    case 'Predefined':
      return new PredefinedMenuItem(description.rid, description.id, 'Predefined');
    default:
      return new MenuItem(description.rid, description.id, 'MenuItem');
  }
}

export interface PopupPosition {
  x: number;
  y: number;
}

type HolderBase = abstract new (...args: any[]) => { readonly rid: number };

// The operations of everything that holds items: menus and submenus.
function holdingItems<TBase extends HolderBase>(Base: TBase) {
  abstract class Holder extends Base {
    async append(items: MenuItemLike | MenuItemLike[]): Promise<void> {
      await invoke('menu:append', { rid: this.rid, items: await toRids(items) });
    }
    async prepend(items: MenuItemLike | MenuItemLike[]): Promise<void> {
      await invoke('menu:prepend', { rid: this.rid, items: await toRids(items) });
    }
    async insert(items: MenuItemLike | MenuItemLike[], position: number): Promise<void> {
      await invoke('menu:insert', { rid: this.rid, items: await toRids(items), position });
    }
    async remove(item: Item): Promise<void> {
      await invoke('menu:remove', { rid: this.rid, item: item.rid });
    }
    // The item that was at the position, or null when there was none.
    async removeAt(position: number): Promise<Item | Menu | null> {
      const removed = await invoke<ItemDescription | null>('menu:remove_at', { rid: this.rid, position });
      return removed ? fromDescription(removed) : null;
    }
    async items(): Promise<(Item | Menu)[]> {
      return (await invoke<ItemDescription[]>('menu:items', { rid: this.rid })).map(fromDescription);
    }
    // The first item with this id, searched through the submenus.
    async get(id: string): Promise<Item | Menu | null> {
      const found = await invoke<ItemDescription | null>('menu:get', { rid: this.rid, id });
      return found ? fromDescription(found) : null;
    }
    // Pops the menu up over a window (this page's by default), at the pointer or at a point of
    // the window in logical pixels.
    async popup(at?: PopupPosition, window?: string): Promise<void> {
      await invoke('menu:popup', given({ rid: this.rid, at, window }));
    }
  }
  return Holder;
}

// A new menu or submenu, its items made first.
async function createHolder(kind: 'Menu' | 'Submenu', options: MenuOptions | SubmenuOptions): Promise<ItemDescription> {
  const { items, ...rest } = options;
  return create(kind, given({ ...rest, items: items === undefined ? undefined : await toRids(items) }));
}

export interface SubmenuOptions {
  id?: string;
  text: string;
  enabled?: boolean;
  items?: MenuItemLike[];
}

export class Submenu extends holdingItems(TextItem) {
  static async new(options: SubmenuOptions): Promise<Submenu> {
    const made = await createHolder('Submenu', options);
    return new Submenu(made.rid, made.id, 'Submenu');
  }
}

export interface MenuOptions {
  id?: string;
  items?: MenuItemLike[];
}

class MenuHandle {
  constructor(
    readonly rid: number,
    readonly id: string,
  ) {}
}

export class Menu extends holdingItems(MenuHandle) {
  static async new(options: MenuOptions = {}): Promise<Menu> {
    const made = await createHolder('Menu', options);
    return new Menu(made.rid, made.id);
  }

  // The program's default menu: a submenu named after it with About, a separator and Quit.
  static async default(): Promise<Menu> {
    const made = await invoke<{ rid: number; id: string }>('menu:create_default', {});
    return new Menu(made.rid, made.id);
  }

  // Menu bars are not shown on this desktop: these answer and do nothing.
  async setAsAppMenu(): Promise<void> {
    await invoke('menu:set_as_app_menu', { rid: this.rid });
  }
  async setAsWindowMenu(): Promise<void> {
    await invoke('menu:set_as_window_menu', { rid: this.rid });
  }

  async close(): Promise<void> {
    await invoke('resources:close', { rid: this.rid });
  }
}
