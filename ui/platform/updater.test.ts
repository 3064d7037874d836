import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { check, type DownloadEvent } from './updater';

const offered = {
  rid: 4,
  currentVersion: '1.4.8',
  version: '1.5.0',
  date: '2024-05-01T10:00:00Z',
  body: 'Faster tiles',
  rawJson: { version: '1.5.0' },
};

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
});
afterEach(() => fake.remove());

// The native side's progress reports for a download of `sizes` pieces.
function reportProgress(channel: unknown, sizes: number[], finishLate = false) {
  const event = `updater-download-${channel}`;
  fake.emit(event, { event: 'Started', data: { contentLength: sizes.reduce((a, b) => a + b, 0) } });
  for (const size of sizes) fake.emit(event, { event: 'Progress', data: { chunkLength: size } });
  if (finishLate) setTimeout(() => fake.emit(event, { event: 'Finished' }), 20);
  else fake.emit(event, { event: 'Finished' });
}

describe('updater', () => {
  it('answers null when the server offers nothing newer', async () => {
    fake.on('updater:check', () => null);
    expect(await check()).toBeNull();
    expect(fake.calls).toEqual([{ command: 'updater:check', args: {} }]);
  });

  it('gives the offered update with its version, notes and date', async () => {
    fake.on('updater:check', () => offered);
    const update = await check();
    expect(update).not.toBeNull();
    expect(update!.version).toBe('1.5.0');
    expect(update!.currentVersion).toBe('1.4.8');
    expect(update!.body).toBe('Faster tiles');
    expect(update!.date).toBe('2024-05-01T10:00:00Z');
    expect(update!.rid).toBe(4);
  });

  it('hands every progress report of its own channel to the page, in order, then stops listening', async () => {
    fake.on('updater:check', () => offered);
    const channels: unknown[] = [];
    fake.on('updater:download_and_install', ({ rid, onEvent }) => {
      expect(rid).toBe(4);
      channels.push(onEvent);
      reportProgress(onEvent, [100, 50, 7]);
      // Another download's reports are not this page's.
      reportProgress('someone-else', [1]);
      return null;
    });
    const update = (await check())!;
    const events: DownloadEvent[] = [];
    await update.downloadAndInstall((event) => events.push(event));
    expect(events).toEqual([
      { event: 'Started', data: { contentLength: 157 } },
      { event: 'Progress', data: { chunkLength: 100 } },
      { event: 'Progress', data: { chunkLength: 50 } },
      { event: 'Progress', data: { chunkLength: 7 } },
      { event: 'Finished' },
    ]);
    expect(String(channels[0])).toMatch(/^[A-Za-z0-9_-]{1,64}$/);

    reportProgress(channels[0], [1]);
    expect(events).toHaveLength(5);

    await update.downloadAndInstall(() => {});
    expect(channels[1]).not.toBe(channels[0]);
  });

  it('waits for a Finished report that arrives after the answer', async () => {
    fake.on('updater:check', () => offered);
    fake.on('updater:download', ({ onEvent }) => {
      reportProgress(onEvent, [10], true);
      return null;
    });
    const events: string[] = [];
    await (await check())!.download((event) => events.push(event.event));
    expect(events).toEqual(['Started', 'Progress', 'Finished']);
  });

  it('passes a refusal on and stops listening', async () => {
    fake.on('updater:check', () => offered);
    let channel: unknown;
    fake.on('updater:download_and_install', ({ onEvent }) => {
      channel = onEvent;
      throw 'the update was refused: the signature does not match the file';
    });
    const events: DownloadEvent[] = [];
    const update = (await check())!;
    await expect(update.downloadAndInstall((event) => events.push(event))).rejects.toBe(
      'the update was refused: the signature does not match the file',
    );
    reportProgress(channel, [1]);
    expect(events).toEqual([]);
  });

  it('installs a downloaded update and closes its resource by id', async () => {
    fake.on('updater:check', () => offered);
    fake.on('updater:download', () => null);
    fake.on('updater:install', () => null);
    fake.on('resources:close', () => null);
    const update = (await check())!;
    await update.download();
    await update.install();
    await update.close();
    expect(fake.calls.slice(1)).toEqual([
      { command: 'updater:download', args: { rid: 4 } },
      { command: 'updater:install', args: { rid: 4 } },
      { command: 'resources:close', args: { rid: 4 } },
    ]);
  });
});
