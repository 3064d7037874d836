// The store plug-in: key-value stores kept in files of the application data directory. Every
// page that opens a path holds the same in-memory store, so a value set in one page is seen by
// all at once; the file changes only when `save` is called.
//
// Wire format (store:<operation>): create_store/load {path} -> rid; get {rid, key} ->
// [value, exists]; set {rid, key, value}; has/delete {rid, key} -> boolean; clear/reset/save
// {rid}; keys/values/entries/length {rid}. Values are JSON; rejections are the plug-in's texts.
import { invoke } from './core';

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

export class Store {
  private constructor(
    readonly rid: number,
    readonly path: string,
  ) {}

  // Opens the store of the file `path` (relative to the application data directory), reading
  // the file if no page has opened it yet. No automatic saving: call `save`.
  static async load(path: string): Promise<Store> {
    return new Store(await invoke<number>('store:load', { path }), path);
  }

  // The same as load; the name under which pages create a store.
  static async create(path: string): Promise<Store> {
    return new Store(await invoke<number>('store:create_store', { path }), path);
  }

  // The value under the key; undefined when the key is missing.
  async get<T = JsonValue>(key: string): Promise<T | undefined> {
    const [value, exists] = await invoke<[T, boolean]>('store:get', { rid: this.rid, key });
    return exists ? value : undefined;
  }

  // JSON has no undefined: it is stored as null.
  async set(key: string, value: unknown): Promise<void> {
    await invoke('store:set', { rid: this.rid, key, value: value === undefined ? null : value });
  }

  has(key: string): Promise<boolean> {
    return invoke<boolean>('store:has', { rid: this.rid, key });
  }

  // True when the key was there.
  delete(key: string): Promise<boolean> {
    return invoke<boolean>('store:delete', { rid: this.rid, key });
  }

  async clear(): Promise<void> {
    await invoke('store:clear', { rid: this.rid });
  }

  // Stores carry no defaults: a reset empties the store, like clear.
  async reset(): Promise<void> {
    await invoke('store:reset', { rid: this.rid });
  }

  keys(): Promise<string[]> {
    return invoke<string[]>('store:keys', { rid: this.rid });
  }

  values<T = JsonValue>(): Promise<T[]> {
    return invoke<T[]>('store:values', { rid: this.rid });
  }

  entries<T = JsonValue>(): Promise<[string, T][]> {
    return invoke<[string, T][]>('store:entries', { rid: this.rid });
  }

  length(): Promise<number> {
    return invoke<number>('store:length', { rid: this.rid });
  }

  // Writes the whole store to its file; the old file stays whole if the write fails.
  async save(): Promise<void> {
    await invoke('store:save', { rid: this.rid });
  }

  // Gives the handle back; the store itself lives on for the other pages.
  async close(): Promise<void> {
    await invoke('resources:close', { rid: this.rid });
  }
}

// A new handle to the store of `path` (the same in-memory store for every page).
export function createStore(path: string): Promise<Store> {
  return Store.create(path);
}
