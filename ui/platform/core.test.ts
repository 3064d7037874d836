import { afterEach, describe, expect, it } from 'vitest';
import { hasBridge, invoke, listen } from './core';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

describe('command bridge', () => {
  it('rejects every call when the page runs outside the program', async () => {
    expect(hasBridge()).toBe(false);
    await expect(invoke('store:get', { rid: 1, key: 'apps' })).rejects.toBe('the command bridge is not available');
    await expect(listen('mouse_move', () => undefined)).rejects.toBe('the command bridge is not available');
  });

  it('passes the command and its arguments, and the answer or the rejection text unchanged', async () => {
    fake = installFakeBridge();
    fake.on('get_window_size', () => [1920, 1080]);
    fake.on('nav_to', () => {
      throw 'no web view with label x_main';
    });
    expect(hasBridge()).toBe(true);
    await expect(invoke('get_window_size')).resolves.toEqual([1920, 1080]);
    await expect(invoke('nav_to', { label: 'x_main', url: 'https://a.example' })).rejects.toBe('no web view with label x_main');
    await expect(invoke('greet', { name: 'x' })).rejects.toBe('Command greet not found');
    expect(fake.calls).toEqual([
      { command: 'get_window_size', args: {} },
      { command: 'nav_to', args: { label: 'x_main', url: 'https://a.example' } },
      { command: 'greet', args: { name: 'x' } },
    ]);
  });

  it('delivers events to listeners until they stop listening', async () => {
    fake = installFakeBridge();
    const seen: unknown[] = [];
    const unlisten = await listen<[number, number]>('mouse_move', (event) => seen.push(event.payload));
    fake.emit('mouse_move', [1, 2], 'main');
    fake.emit('other', 'x');
    unlisten();
    fake.emit('mouse_move', [3, 4], 'main');
    expect(seen).toEqual([[1, 2]]);
  });
});
