// The interface's only way to the store file ".quenda.bin". The handle is opened on the first
// operation and kept for the life of the page; every page holds its own handle to the same
// process-wide store, so a value set in one page is seen by the others at once.
//
// Every change is saved immediately: a page can go away at any moment (a webapp window is
// closed), and nothing must wait for a later save.
import { createStore, type JsonValue, type Store } from '../platform/store';

export const storeFilePath = '.quenda.bin';

let slot: Store | undefined;
let opening: Promise<Store> | undefined;

// Opens the store once; a failed open leaves the slot empty so that the next operation tries
// again. Calls made while the open is under way share it.
function openStore(): Promise<Store> {
  if (slot) return Promise.resolve(slot);
  if (!opening) {
    opening = createStore(storeFilePath).then(
      (store) => {
        slot = store;
        opening = undefined;
        return store;
      },
      (error: unknown) => {
        opening = undefined;
        throw error;
      },
    );
  }
  return opening;
}

// Errors of the store plug-in reach the caller unchanged; the wrapper neither logs nor retries.
export const storeFile = {
  // The stored value, or null for a missing key.
  async get<T = JsonValue>(key: string): Promise<T | null> {
    const store = await openStore();
    const value = await store.get<T>(key);
    return value === undefined ? null : value;
  },

  async set(key: string, value: unknown): Promise<void> {
    const store = await openStore();
    await store.set(key, value);
    await store.save();
  },

  async remove(key: string): Promise<void> {
    const store = await openStore();
    await store.delete(key);
    await store.save();
  },

  async clear(): Promise<void> {
    const store = await openStore();
    await store.clear();
    await store.save();
  },
};
