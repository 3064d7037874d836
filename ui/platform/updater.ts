// The updater plug-in: asks the update server whether a newer version exists and installs it.
// Endpoint, public key and install mode are the program's own settings; pages pass none.
//
// Wire format (updater:<operation>): check {} -> null, or { rid, currentVersion, version,
// date, body, rawJson }; download { rid, onEvent } and download_and_install { rid, onEvent } ->
// null once the package is downloaded and its signature verified (and installed); install
// { rid } -> null. `onEvent` is a channel id of letters, digits, "-" and "_"; the progress of
// that download arrives as events named "updater-download-<channel id>" whose payloads are the
// DownloadEvent values below. The package is the new program executable: installing replaces
// the program file, and the new version runs once the program is relaunched (process.ts).
import { invoke, listen, type UnlistenFn } from './core';

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

interface UpdateMetadata {
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: Record<string, unknown>;
}

let channelCount = 0;

function newChannelId(): string {
  channelCount += 1;
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}-${channelCount}`;
}

function toDownloadEvent(payload: unknown): DownloadEvent | undefined {
  if (typeof payload !== 'object' || payload === null) return undefined;
  const { event, data } = payload as { event?: unknown; data?: Record<string, unknown> };
  if (event === 'Started') {
    const length = data?.contentLength;
    return { event, data: typeof length === 'number' ? { contentLength: length } : {} };
  }
  if (event === 'Progress') return { event, data: { chunkLength: Number(data?.chunkLength ?? 0) } };
  if (event === 'Finished') return { event };
  return undefined;
}

// A "Finished" report and the call's answer travel separately; once the call has succeeded the
// report is waited for a moment, so the page sees it before the call's promise settles.
const finishedGrace = 1000;

async function withProgress(
  operation: 'download' | 'download_and_install',
  rid: number,
  onEvent?: (event: DownloadEvent) => void,
): Promise<void> {
  if (!onEvent) {
    await invoke(`updater:${operation}`, { rid });
    return;
  }
  const channel = newChannelId();
  let finished = false;
  let finishedSignal: () => void = () => {};
  const finishedReport = new Promise<void>((resolve) => (finishedSignal = resolve));
  const stop: UnlistenFn = await listen(`updater-download-${channel}`, (message) => {
    const event = toDownloadEvent(message.payload);
    if (!event) return;
    if (event.event === 'Finished') {
      finished = true;
      finishedSignal();
    }
    onEvent(event);
  });
  try {
    await invoke(`updater:${operation}`, { rid, onEvent: channel });
    if (!finished) await Promise.race([finishedReport, new Promise((resolve) => setTimeout(resolve, finishedGrace))]);
  } finally {
    stop();
  }
}

// An update that check found. Its resource lives in the program until it is closed.
export class Update {
  readonly rid: number;
  readonly currentVersion: string;
  readonly version: string;
  readonly date?: string;
  readonly body?: string;
  readonly rawJson: Record<string, unknown>;

  constructor(metadata: UpdateMetadata) {
    this.rid = metadata.rid;
    this.currentVersion = metadata.currentVersion;
    this.version = metadata.version;
    this.date = metadata.date ?? undefined;
    this.body = metadata.body ?? undefined;
    this.rawJson = metadata.rawJson;
  }

  // Downloads the package and verifies its signature; nothing is installed yet.
  download(onEvent?: (event: DownloadEvent) => void): Promise<void> {
    return withProgress('download', this.rid, onEvent);
  }

  // Installs what download fetched.
  async install(): Promise<void> {
    await invoke('updater:install', { rid: this.rid });
  }

  // Downloads, verifies and installs; a package whose signature does not verify is refused
  // and the program stays as it was.
  downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void> {
    return withProgress('download_and_install', this.rid, onEvent);
  }

  async close(): Promise<void> {
    await invoke('resources:close', { rid: this.rid });
  }
}

// The newer version that the update server offers, or null when this version is the latest.
export async function check(): Promise<Update | null> {
  const metadata = await invoke<UpdateMetadata | null>('updater:check', {});
  return metadata ? new Update(metadata) : null;
}
