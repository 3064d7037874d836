import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { createStore, Store } from './store';

// A store plug-in in miniature: one map per path, shared by every handle of that path.
function fakeStorePlugin(fake: FakeBridge) {
  const maps = new Map<string, Map<string, unknown>>();
  const handles = new Map<number, Map<string, unknown>>();
  let nextRid = 1;
  const open = ({ path }: Record<string, unknown>) => {
    const key = String(path);
    if (!maps.has(key)) maps.set(key, new Map());
    handles.set(nextRid, maps.get(key)!);
    return nextRid++;
  };
  const map = (args: Record<string, unknown>) => {
    const found = handles.get(args.rid as number);
    if (!found) throw `store resource ${args.rid} not found`;
    return found;
  };
  fake.on('store:create_store', open);
  fake.on('store:load', open);
  fake.on('store:get', (a) => (map(a).has(a.key as string) ? [map(a).get(a.key as string), true] : [null, false]));
  fake.on('store:set', (a) => {
    if (!('value' in a)) throw 'missing required key value';
    map(a).set(a.key as string, a.value);
  });
  fake.on('store:has', (a) => map(a).has(a.key as string));
  fake.on('store:delete', (a) => map(a).delete(a.key as string));
  fake.on('store:clear', (a) => map(a).clear());
  fake.on('store:reset', (a) => map(a).clear());
  fake.on('store:keys', (a) => [...map(a).keys()].sort());
  fake.on('store:values', (a) => [...map(a).entries()].sort().map(([, v]) => v));
  fake.on('store:entries', (a) => [...map(a).entries()].sort());
  fake.on('store:length', (a) => map(a).size);
  fake.on('store:save', (a) => void map(a));
}

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
  fakeStorePlugin(fake);
});
afterEach(() => fake.remove());

describe('Store', () => {
  it('opens a path with create_store and nothing else', async () => {
    const store = await createStore('.quenda.bin');
    expect(store.path).toBe('.quenda.bin');
    expect(fake.calls).toEqual([{ command: 'store:create_store', args: { path: '.quenda.bin' } }]);
    const loaded = await Store.load('.quenda.bin');
    expect(loaded.rid).not.toBe(store.rid);
    expect(fake.calls[1]).toEqual({ command: 'store:load', args: { path: '.quenda.bin' } });
  });

  it('tells a missing key from a stored null', async () => {
    const store = await createStore('.quenda.bin');
    expect(await store.get('apps')).toBeUndefined();
    await store.set('apps', null);
    expect(await store.get('apps')).toBeNull();
    await store.set('bossKey', undefined);
    expect(await store.get('bossKey')).toBeNull();
    expect(fake.calls.find((c) => c.command === 'store:set' && c.args.key === 'bossKey')?.args).toEqual({
      rid: store.rid,
      key: 'bossKey',
      value: null,
    });
  });

  it('sends each operation with its handle and maps the answers', async () => {
    const store = await createStore('.quenda.bin');
    const other = await createStore('.quenda.bin');
    await store.set('groups', { groups: [{ id: 'search' }] });
    await store.set('a', 1);
    expect(await other.get('groups')).toEqual({ groups: [{ id: 'search' }] });
    expect(await other.has('a')).toBe(true);
    expect(await other.keys()).toEqual(['a', 'groups']);
    expect(await other.values()).toEqual([1, { groups: [{ id: 'search' }] }]);
    expect(await other.entries()).toEqual([
      ['a', 1],
      ['groups', { groups: [{ id: 'search' }] }],
    ]);
    expect(await other.length()).toBe(2);
    expect(await other.delete('a')).toBe(true);
    expect(await other.delete('a')).toBe(false);
    await store.save();
    await store.clear();
    expect(await other.length()).toBe(0);
    for (const call of fake.calls.filter((c) => c.command !== 'store:create_store')) {
      expect([store.rid, other.rid]).toContain(call.args.rid);
    }
  });

  it('rejects with the plug-in text unchanged', async () => {
    fake.on('store:save', () => {
      throw 'cannot save /data/.quenda.bin: write: No space left on device';
    });
    const store = await createStore('.quenda.bin');
    await expect(store.save()).rejects.toBe('cannot save /data/.quenda.bin: write: No space left on device');
    fake.on('store:create_store', () => {
      throw 'store path leaves the application data directory: ../x';
    });
    await expect(createStore('../x')).rejects.toBe('store path leaves the application data directory: ../x');
  });
});
