import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';

type StoreFileModule = typeof import('./storeFile');

// Each page runs its own copy of the module (its own handle slot) over one process-wide store.
async function openPage(): Promise<StoreFileModule> {
  vi.resetModules();
  return import('./storeFile');
}

let platform: FakePlatform;
beforeEach(() => {
  platform = installFakePlatform();
});
afterEach(() => platform.bridge.remove());

describe('store file wrapper', () => {
  it('gives null for a key that was never set, on a new installation', async () => {
    const { storeFile } = await openPage();
    expect(await storeFile.get('apps')).toBeNull();
    expect(platform.bridge.calls[0]).toEqual({ command: 'store:create_store', args: { path: '.quenda.bin' } });
  });

  it('saves after every change, in the plug-in order', async () => {
    const { storeFile } = await openPage();
    await storeFile.set('bossKey', 'Alt+F');
    await storeFile.remove('bossKey');
    await storeFile.set('apps', { groups: [] });
    await storeFile.clear();
    expect(platform.commands()).toEqual([
      'store:create_store',
      'store:set',
      'store:save',
      'store:delete',
      'store:save',
      'store:set',
      'store:save',
      'store:clear',
      'store:save',
    ]);
    expect(platform.saved.get('.quenda.bin')).toEqual({});
  });

  it('opens the store once per page and keeps the handle', async () => {
    const { storeFile } = await openPage();
    await Promise.all([storeFile.get('a'), storeFile.get('b'), storeFile.set('c', 1)]);
    await storeFile.get('c');
    expect(platform.commands().filter((c) => c === 'store:create_store')).toHaveLength(1);
  });

  it('shows a value set in one page to another page at once', async () => {
    const toolbar = await openPage();
    const main = await openPage();
    expect(await main.storeFile.get('apps')).toBeNull();
    await toolbar.storeFile.set('apps', { groups: [{ id: 'search' }] });
    expect(await main.storeFile.get('apps')).toEqual({ groups: [{ id: 'search' }] });
    // Two pages, two handles, one store.
    expect(platform.commands().filter((c) => c === 'store:create_store')).toHaveLength(2);
  });

  it('passes a plug-in error on unchanged and does not save after a failed set', async () => {
    const { storeFile } = await openPage();
    platform.failWith('store:set', 'failed to write the store');
    await expect(storeFile.set('apps', {})).rejects.toBe('failed to write the store');
    expect(platform.commands()).not.toContain('store:save');
  });

  it('leaves the slot empty after a failed open and tries again on the next call', async () => {
    const { storeFile } = await openPage();
    platform.failWith('store:create_store', 'permission denied');
    await expect(storeFile.get('apps')).rejects.toBe('permission denied');
    platform.bridge.on('store:create_store', () => 7);
    platform.bridge.on('store:get', ({ rid }) => (rid === 7 ? ['value', true] : [null, false]));
    expect(await storeFile.get('apps')).toBe('value');
  });
});
