/// <reference types="node" />
// For the interface's tests: a stand-in for the platform behind window.__QUENDA__. The store
// plug-in keeps one in-memory map per path for the whole "process" (shared by every page a test
// simulates, as the real plug-in shares one store per file), and the HTTP plug-in makes real
// requests with Node's fetch, so tests reach a real server on 127.0.0.1.
import { base64ToBytes, bytesToBase64 } from '../platform/bytes';
import { createFakeBridge, type FakeBridge } from './fakeBridge';

export interface FakePlatform {
  bridge: FakeBridge;
  // The store files by path: what a page would find in the process-wide store.
  files: Map<string, Map<string, unknown>>;
  // Saved copies of each path, as the file on disk would hold them.
  saved: Map<string, Record<string, unknown>>;
  // The commands the page sent, in order.
  commands(): string[];
  // Makes a command fail with the given text.
  failWith(command: string, text: string): void;
}

// The platform answering through a bridge of its own, installed nowhere: a browser test answers
// a real page's calls with it.
export function createFakePlatform(files = new Map<string, Map<string, unknown>>()): FakePlatform {
  const bridge = createFakeBridge();
  const saved = new Map<string, Record<string, unknown>>();
  const handles = new Map<number, string>();
  let nextRid = 1;

  const open = ({ path }: Record<string, unknown>) => {
    const name = String(path);
    if (!files.has(name)) files.set(name, new Map());
    handles.set(nextRid, name);
    return nextRid++;
  };
  const map = (args: Record<string, unknown>) => {
    const path = handles.get(args.rid as number);
    if (path === undefined) throw `store resource ${args.rid} not found`;
    return { path, map: files.get(path)! };
  };
  bridge.on('store:create_store', open);
  bridge.on('store:load', open);
  bridge.on('store:get', (a) => {
    const { map: m } = map(a);
    return m.has(a.key as string) ? [m.get(a.key as string), true] : [null, false];
  });
  bridge.on('store:set', (a) => void map(a).map.set(a.key as string, a.value));
  bridge.on('store:delete', (a) => map(a).map.delete(a.key as string));
  bridge.on('store:clear', (a) => map(a).map.clear());
  bridge.on('store:save', (a) => {
    const { path, map: m } = map(a);
    saved.set(path, JSON.parse(JSON.stringify(Object.fromEntries(m))));
  });

  const requests = new Map<
    number,
    { method: string; url: string; headers: [string, string][]; body: string | null; response?: Response; abort: AbortController }
  >();
  bridge.on('http:fetch', (a) => {
    const url = String(a.url);
    if (!/^https?:/.test(url)) throw `url not allowed on the configured scope: ${url}`;
    const rid = nextRid++;
    requests.set(rid, {
      method: String(a.method),
      url,
      headers: a.headers as [string, string][],
      body: (a.body as string) ?? null,
      abort: new AbortController(),
    });
    return rid;
  });
  bridge.on('http:fetch_send', async (a) => {
    const request = requests.get(a.rid as number);
    if (!request) throw `request ${a.rid} not found`;
    let response: Response;
    try {
      response = await globalThis.fetch(request.url, {
        method: request.method,
        headers: request.headers,
        body: request.body === null ? undefined : (base64ToBytes(request.body) as BodyInit),
        signal: request.abort.signal,
      });
    } catch (error) {
      throw `error sending request for url (${request.url}): ${String((error as Error).cause ?? error)}`;
    }
    request.response = response;
    const headers: [string, string][] = [];
    response.headers.forEach((value, name) => headers.push([name, value]));
    return { status: response.status, statusText: response.statusText, headers, url: response.url, rid: a.rid };
  });
  // As the plug-in does: a cancelled request fails where it is waiting.
  bridge.on('http:fetch_cancel', (a) => {
    requests.get(a.rid as number)?.abort.abort();
    requests.delete(a.rid as number);
  });
  bridge.on('http:fetch_read_body', async (a) => {
    const request = requests.get(a.rid as number);
    if (!request?.response) throw `request ${a.rid} has no response`;
    requests.delete(a.rid as number);
    return bytesToBase64(new Uint8Array(await request.response.arrayBuffer()));
  });

  return {
    bridge,
    files,
    saved,
    commands: () => bridge.calls.map((call) => call.command),
    failWith(command, text) {
      bridge.on(command, () => {
        throw text;
      });
    },
  };
}

// The platform installed as this page's window.__QUENDA__.
export function installFakePlatform(files = new Map<string, Map<string, unknown>>()): FakePlatform {
  const platform = createFakePlatform(files);
  window.__QUENDA__ = platform.bridge.bridge;
  return platform;
}
