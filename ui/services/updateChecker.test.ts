import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../platform/fakeBridge';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import '../testing/renderHook';

let bridge: FakeBridge;
let lines: ConsoleLine[];
let installs: number;
let failInstall: boolean;
// While set, the installation waits for it.
let installHeld: Promise<void> | null;

const offered = {
  rid: 5,
  currentVersion: '1.4.8',
  version: '1.5.0',
  date: '2025-05-01T10:00:00Z',
  body: '<img src=x onerror="window.__owned=1"><b>Faster tiles</b>',
  rawJson: {},
};

// The widget kit takes a while to load the first time.
beforeAll(() => import('./updateChecker'), 60_000);

beforeEach(() => {
  vi.resetModules();
  bridge = installFakeBridge();
  installs = 0;
  failInstall = false;
  installHeld = null;
  bridge.on('updater:check', () => offered);
  bridge.on('updater:download_and_install', async ({ onEvent }) => {
    installs += 1;
    if (installHeld) await installHeld;
    const send = (payload: unknown) => bridge.emit(`updater-download-${onEvent}`, payload);
    send({ event: 'Started', data: { contentLength: 300 } });
    send({ event: 'Progress', data: { chunkLength: 100 } });
    if (failInstall) throw 'signature verification failed';
    send({ event: 'Progress', data: { chunkLength: 200 } });
    send({ event: 'Finished' });
    return null;
  });
  bridge.on('process:restart', () => null);
  lines = captureConsole();
});
afterEach(() => {
  vi.restoreAllMocks();
  bridge.remove();
  document.body.innerHTML = '';
});

const dialog = () => document.querySelector('.update-dialog .ant-modal');
const button = (text: string) => Array.from(document.querySelectorAll('.update-dialog button')).find((b) => b.textContent?.replace(/\s/g, '') === text) as HTMLButtonElement;

async function checked() {
  const { init } = await import('./updateChecker');
  let answer: string | undefined;
  await act(async () => {
    answer = await init();
  });
  return answer;
}

// The widget kit's dialogs render slowly in this test document.
describe('update checker', { timeout: 30_000 }, () => {
  it('answers "latest" when nothing newer is offered, and nothing when the check fails', async () => {
    bridge.on('updater:check', () => null);
    expect(await checked()).toBe('latest');
    bridge.on('updater:check', () => {
      throw 'could not reach the update server';
    });
    expect(await checked()).toBeUndefined();
    expect(dialog()).toBeNull();
  });

  it('offers an update with its version and its notes as text, and OK downloads with progress, installs and relaunches', async () => {
    expect(await checked()).toBeUndefined();
    expect(dialog()?.querySelector('.ant-modal-title')?.textContent).toBe('Found new version v1.5.0');
    const notes = dialog()!.querySelector('.update-notes')!;
    expect(notes.textContent).toBe(offered.body);
    expect(notes.querySelector('img, b')).toBeNull();
    expect(dialog()!.textContent).toContain('Do you want to upgrade to the latest version?');

    await act(async () => button('OK').click());
    await vi.waitFor(() => expect(bridge.calls.some((call) => call.command === 'process:restart')).toBe(true));
    expect(installs).toBe(1);
    expect(bridge.calls.find((call) => call.command === 'updater:download_and_install')!.args.rid).toBe(5);
    const plain = lines.filter((line) => line.level === 'log').map((line) => line.values.join(' '));
    expect(plain).toEqual(expect.arrayContaining(['started downloading 300 bytes', 'downloaded 100 from 300', 'downloaded 300 from 300', 'download finished']));
  });

  it('keeps the dialog open with OK usable again and the reason shown when the download fails; Cancel closes it and does nothing', async () => {
    failInstall = true;
    await checked();
    await act(async () => button('OK').click());
    await vi.waitFor(() => expect(button('OK').classList.contains('ant-btn-loading')).toBe(false));
    expect(dialog()).not.toBeNull();
    expect(bridge.calls.some((call) => call.command === 'process:restart')).toBe(false);
    const failure = dialog()!.querySelector('.update-error');
    expect(failure?.textContent).toBe('The update could not be installed; this version stays as it is.signature verification failed');
    failInstall = false;
    let release = () => {};
    installHeld = new Promise((done) => (release = done));
    await act(async () => button('OK').click());
    // A new try starts without the old reason.
    await vi.waitFor(() => expect(button('OK').classList.contains('ant-btn-loading')).toBe(true));
    expect(dialog()!.querySelector('.update-error')).toBeNull();
    release();
    await vi.waitFor(() => expect(bridge.calls.some((call) => call.command === 'process:restart')).toBe(true));
    expect(installs).toBe(2);

    bridge.remove();
    document.body.innerHTML = '';
    bridge = installFakeBridge();
    bridge.on('updater:check', () => offered);
    vi.resetModules();
    await checked();
    await act(async () => button('Cancel').click());
    await vi.waitFor(() => expect(document.querySelector('.update-dialog .ant-modal-wrap')?.getAttribute('style') ?? 'display: none').toContain('display: none'));
    expect(bridge.calls.map((call) => call.command)).toEqual(['updater:check']);
  });
});
