import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import { renderHook } from '../testing/renderHook';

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
  bridge.on('resources:close', () => null);
  lines = captureConsole();
});
afterEach(() => {
  vi.restoreAllMocks();
  bridge.remove();
  document.body.innerHTML = '';
});

const dialog = () => document.querySelector('.update-dialog .ant-modal');
const button = (text: string) => Array.from(document.querySelectorAll('.update-dialog button')).find((b) => b.textContent?.replace(/\s/g, '') === text) as HTMLButtonElement;

const commands = () => bridge.calls.map((call) => call.command);
const released = () => bridge.calls.filter((call) => call.command === 'resources:close').map((call) => call.args.rid);
const dialogGone = () => document.querySelector('.update-dialog') === null;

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
  it('answers "latest" when nothing newer is offered, and "failed" when the check fails', async () => {
    bridge.on('updater:check', () => null);
    expect(await checked()).toBe('latest');
    bridge.on('updater:check', () => {
      throw 'could not check for updates: Could not resolve host';
    });
    expect(await checked()).toBe('failed');
    expect(dialog()).toBeNull();
    expect(released()).toEqual([]);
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

  it('keeps the dialog open with OK usable again and the reason shown when the download fails; Cancel closes it, installs nothing and gives the update back', async () => {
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
    // Installed: the dialog closes and gives the update back (the failed try kept it).
    await vi.waitFor(() => expect(released()).toEqual([5]));

    bridge.remove();
    document.body.innerHTML = '';
    bridge = installFakeBridge();
    bridge.on('updater:check', () => offered);
    vi.resetModules();
    await checked();
    await act(async () => button('Cancel').click());
    // Cancel installs nothing and gives the update back.
    await vi.waitFor(() => expect(dialogGone()).toBe(true));
    await vi.waitFor(() => expect(commands()).toEqual(['updater:check', 'resources:close']));
    expect(released()).toEqual([5]);
  });

  it('gives back an update that a second check finds while the first one\'s dialog is up', async () => {
    expect(await checked()).toBeUndefined();
    bridge.on('updater:check', () => ({ ...offered, rid: 6 }));
    expect(await checked()).toBeUndefined();
    await vi.waitFor(() => expect(released()).toEqual([6]));
    expect(document.querySelectorAll('.update-dialog .ant-modal')).toHaveLength(1);
    await act(async () => button('Cancel').click());
    await vi.waitFor(() => expect(released()).toEqual([6, 5]));
  });
});

describe('update checks of a page', { timeout: 30_000 }, () => {
  const checks = () => bridge.calls.filter((call) => call.command === 'updater:check').length;

  it('checks once as the main page loads; the version panel adds no check, only Check Update does', async () => {
    bridge.on('updater:check', () => null);
    const { useUpdateChecker } = await import('./updateChecker');
    renderHook(() => useUpdateChecker({ needInit: true }));
    await vi.waitFor(() => expect(checks()).toBe(1));
    // The settings sheet opens, closes and opens again.
    for (let opening = 0; opening < 2; opening++) renderHook(() => useUpdateChecker({ needInit: false })).unmount();
    const panel = renderHook(() => useUpdateChecker({ needInit: false }));
    await act(async () => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(checks()).toBe(1);
    expect(await act(() => panel.current().init())).toBe('latest');
    expect(checks()).toBe(2);
  });

  it('a version panel in a page that has not checked yet checks once, and says nothing when that check fails', async () => {
    bridge.on('updater:check', () => {
      throw 'could not check for updates: Could not resolve host';
    });
    const { useUpdateChecker } = await import('./updateChecker');
    renderHook(() => useUpdateChecker({ needInit: false }));
    renderHook(() => useUpdateChecker({ needInit: false }));
    await act(async () => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(checks()).toBe(1);
    expect(document.querySelectorAll('.update-dialog, .ant-message-notice, .ant-notification-notice')).toHaveLength(0);
  });
});
