import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AppsRecord } from '../../data/types';
import { openInSystemBrowser, openWebappWindow } from '../../launcher';
import { askOsType } from '../../windows/osType';
import { installFakePlatform, type FakePlatform } from '../../testing/fakePlatform';
import { installFakeWindows, type FakeWindows } from '../../testing/fakeWindows';
import { reply, startTestServer, type TestServer } from '../../testing/httpServer';
import { batchOpenWebApps } from './openWebapps';

let server: TestServer;
let platform: FakePlatform;
let windows: FakeWindows;
const launcher = { openWebappWindow, openInSystemBrowser };

beforeAll(async () => {
  server = await startTestServer();
  server.route('/one', reply(200, 'one', 'text/html'));
  server.route('/two', reply(200, 'two', 'text/html'));
});
afterAll(() => server.close());

beforeEach(async () => {
  localStorage.clear();
  platform = installFakePlatform();
  windows = installFakeWindows(platform.bridge);
  windows.add('main');
  windows.showPageIn('main');
  await askOsType();
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  platform.bridge.remove();
  vi.restoreAllMocks();
});

const record = (): AppsRecord => ({
  groups: [
    {
      id: 'work',
      name: 'Work',
      icon: '',
      webapps: [
        { label: 'one', title: 'One', url: `${server.origin}/one` },
        { label: 'docs', title: 'Docs', url: 'https://docs.example/', defaultBrowser: true },
        { label: 'two', title: 'Two', url: `${server.origin}/two` },
      ],
    },
  ],
});

describe('opening a whole group', () => {
  it('fails with the first failure once every launch has finished', async () => {
    platform.failWith('shell:open', 'no browser');
    await expect(batchOpenWebApps('work', async () => record(), launcher)).rejects.toBe('no browser');
    expect(windows.opened).toHaveLength(2);
  });

  it('does nothing for a group that is not on the board, or without a board', async () => {
    await batchOpenWebApps('gone', async () => record(), launcher);
    await batchOpenWebApps('work', async () => null, launcher);
    expect(windows.opened).toEqual([]);
  });
});
