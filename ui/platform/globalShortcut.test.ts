import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fakeGlobalShortcuts, type FakeGlobalShortcuts } from '../testing/fakeGlobalShortcuts';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { isRegistered, register, unregister, unregisterAll, type ShortcutEvent } from './globalShortcut';

let fake: FakeBridge;
// What the native plug-in holds: shortcut text -> channel id.
let held: Map<string, string>;
let pressAndRelease: FakeGlobalShortcuts['pressAndRelease'];

beforeEach(async () => {
  fake = installFakeBridge();
  ({ held, pressAndRelease } = fakeGlobalShortcuts(fake));
  // Starts every test with nothing registered in the page either.
  await unregisterAll();
  fake.calls.length = 0;
});
afterEach(() => fake.remove());

describe('globalShortcut', () => {
  it('registers a text with a channel of its own and hands the reports of that channel to the handler', async () => {
    const seen: ShortcutEvent[] = [];
    await register('Alt+F', (event) => seen.push(event));
    expect(fake.calls).toHaveLength(1);
    const { command, args } = fake.calls[0];
    expect(command).toBe('global-shortcut:register');
    expect(args.shortcuts).toBe('Alt+F');
    expect(String(args.handler)).toMatch(/^[A-Za-z0-9_-]{1,64}$/);

    pressAndRelease('Alt+F');
    // Another registration's reports, and a payload that is not a report, are not this handler's.
    pressAndRelease('Alt+H', 'someone-else');
    fake.emit(`global-shortcut-${args.handler}`, { shortcut: 'Alt+F', state: 'Down' });
    expect(seen).toEqual([
      { shortcut: 'Alt+F', id: 77, state: 'Pressed' },
      { shortcut: 'Alt+F', id: 77, state: 'Released' },
    ]);
  });

  it('registers a list under one channel, and each registration gets a new channel', async () => {
    const seen: string[] = [];
    await register(['Alt+F', 'Alt+H'], (event) => seen.push(`${event.shortcut} ${event.state}`));
    await register('Alt+W', (event) => seen.push(`w ${event.state}`));
    expect(fake.calls[0].args.shortcuts).toEqual(['Alt+F', 'Alt+H']);
    expect(fake.calls[1].args.handler).not.toBe(fake.calls[0].args.handler);
    pressAndRelease('Alt+H');
    pressAndRelease('Alt+W');
    expect(seen).toEqual(['Alt+H Pressed', 'Alt+H Released', 'w Pressed', 'w Released']);
  });

  it('passes a refusal on and stops listening on the refused channel', async () => {
    const seen: ShortcutEvent[] = [];
    await register('Alt+F', () => {});
    await expect(register('Alt+F', (event) => seen.push(event))).rejects.toBe('shortcut `Alt+F` is already registered');
    await expect(register('Alt+', (event) => seen.push(event))).rejects.toBe('shortcut `Alt+` is not a key');
    for (const call of fake.calls.slice(1)) pressAndRelease('Alt+F', String(call.args.handler));
    expect(seen).toEqual([]);
  });

  it('stops a handler once every text it was registered with is unregistered', async () => {
    const seen: string[] = [];
    await register(['Alt+F', 'Alt+H'], (event) => seen.push(event.shortcut));
    const channel = held.get('Alt+F');
    await unregister('Alt+F');
    expect(fake.calls[1]).toEqual({ command: 'global-shortcut:unregister', args: { shortcuts: 'Alt+F' } });
    pressAndRelease('Alt+H', channel);
    expect(seen).toEqual(['Alt+H', 'Alt+H']);

    await unregister(['Alt+H']);
    pressAndRelease('Alt+H', channel);
    expect(seen).toHaveLength(2);
    await expect(unregister('Alt+H')).rejects.toBe('shortcut `Alt+H` is not registered');
  });

  it('unregisterAll removes every shortcut and every handler of the page', async () => {
    const seen: string[] = [];
    await register('Alt+F', (event) => seen.push(event.shortcut));
    await register('Alt+W', (event) => seen.push(event.shortcut));
    const channels = [held.get('Alt+F'), held.get('Alt+W')];
    await unregisterAll();
    expect(fake.calls.at(-1)).toEqual({ command: 'global-shortcut:unregister_all', args: {} });
    expect(held.size).toBe(0);
    pressAndRelease('Alt+F', channels[0]);
    pressAndRelease('Alt+W', channels[1]);
    expect(seen).toEqual([]);
    // Registering afterwards works as before.
    await register('Alt+F', (event) => seen.push(event.shortcut));
    pressAndRelease('Alt+F');
    expect(seen).toEqual(['Alt+F', 'Alt+F']);
  });

  it('asks whether a combination is held', async () => {
    expect(await isRegistered('Alt+F')).toBe(false);
    await register('Alt+F', () => {});
    expect(await isRegistered('Alt+F')).toBe(true);
    expect(fake.calls.at(-1)).toEqual({ command: 'global-shortcut:is_registered', args: { shortcut: 'Alt+F' } });
  });
});
