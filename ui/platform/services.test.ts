import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { getName, getVersion } from './app';
import { emit, emitTo, once } from './event';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { basename, join, resolveDirectory, resolveResource } from './path';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
});
afterEach(() => fake.remove());

describe('framework services', () => {
  it('sends path calls in their wire format', async () => {
    fake.on('path:resolve_directory', (args) => `/base/${args.directory}${args.path ? `/${args.path}` : ''}`);
    fake.on('path:join', (args) => (args.paths as string[]).join('/'));
    fake.on('path:basename', (args) => String(args.path).split('/').pop());
    expect(await resolveDirectory('AppData')).toBe('/base/AppData');
    expect(await resolveResource('icons/icon.ico')).toBe('/base/Resource/icons/icon.ico');
    expect(await join('/backups', 'Quenda_1.json')).toBe('/backups/Quenda_1.json');
    expect(await basename('/a/b.txt', '.txt')).toBe('b.txt');
    expect(fake.calls.map((call) => call.args)).toEqual([
      { directory: 'AppData' },
      { directory: 'Resource', path: 'icons/icon.ico' },
      { paths: ['/backups', 'Quenda_1.json'] },
      { path: '/a/b.txt', ext: '.txt' },
    ]);
  });

  it('reads the identity and emits events', async () => {
    fake.on('app:name', () => 'Quenda');
    fake.on('app:version', () => '1.4.8');
    fake.on('event:emit', () => null);
    fake.on('event:emit_to', () => null);
    expect(await getName()).toBe('Quenda');
    expect(await getVersion()).toBe('1.4.8');
    await emit('hello');
    await emitTo('main', 'hello', { a: 1 });
    expect(fake.calls.slice(2)).toEqual([
      { command: 'event:emit', args: { event: 'hello', payload: null } },
      { command: 'event:emit_to', args: { target: 'main', event: 'hello', payload: { a: 1 } } },
    ]);
  });

  it('hears a one-time listener once', async () => {
    const heard: unknown[] = [];
    await once('ping', (message) => heard.push(message.payload));
    fake.emit('ping', 1);
    fake.emit('ping', 2);
    expect(heard).toEqual([1]);
  });
});
