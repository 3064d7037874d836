import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { fetch } from './http';

// UTF-8 text to and from Base64, as the native side writes it.
const encode = (text: string) => btoa(String.fromCharCode(...new TextEncoder().encode(text)));
const decode = (base64: unknown) => new TextDecoder().decode(Uint8Array.from(atob(String(base64)), (c) => c.charCodeAt(0)));

interface Head {
  status: number;
  statusText: string;
  headers: [string, string][];
  url: string;
}

// An HTTP plug-in in miniature: every request gets the same answer, or waits until cancelled.
function fakeHttpPlugin(fake: FakeBridge, head: Head, body: string, stall = false) {
  let nextRid = 1;
  const cancelled = new Map<number, () => void>();
  fake.on('http:fetch', (a) => {
    if (!/^https?:/.test(String(a.url))) throw `url not allowed on the configured scope: ${a.url}`;
    return nextRid++;
  });
  fake.on('http:fetch_send', (a) => {
    if (!stall) return { ...head, rid: a.rid };
    return new Promise((_, reject) => cancelled.set(a.rid as number, () => reject('request cancelled')));
  });
  fake.on('http:fetch_read_body', () => encode(body));
  fake.on('http:fetch_cancel', (a) => void cancelled.get(a.rid as number)?.());
}

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
});
afterEach(() => fake.remove());

describe('fetch through the HTTP plug-in', () => {
  it('answers a Response with the status, headers, final URL and body', async () => {
    fakeHttpPlugin(
      fake,
      { status: 200, statusText: 'OK', headers: [['content-type', 'application/json']], url: 'https://cdn.example/quenda-groups.json' },
      '[{"id":"search"}]',
    );
    const response = await fetch('https://downloads.example/quenda-groups.json');
    expect(response.status).toBe(200);
    expect(response.ok).toBe(true);
    expect(response.statusText).toBe('OK');
    expect(response.url).toBe('https://cdn.example/quenda-groups.json');
    expect(response.headers.get('Content-Type')).toBe('application/json');
    expect(await response.json()).toEqual([{ id: 'search' }]);
    expect(fake.calls.map((c) => c.command)).toEqual(['http:fetch', 'http:fetch_send', 'http:fetch_read_body']);
    expect(fake.calls[0].args).toEqual({ method: 'GET', url: 'https://downloads.example/quenda-groups.json', headers: [], body: null });
  });

  it('sends the method, headers and body as the page Request reads them', async () => {
    fakeHttpPlugin(fake, { status: 201, statusText: 'Created', headers: [], url: 'https://api.example/x' }, '');
    const response = await fetch('https://api.example/x', { method: 'post', body: '{"url":"https://a.example"}', headers: { 'X-A': '1' } });
    expect(response.status).toBe(201);
    expect(await response.text()).toBe('');
    const sent = fake.calls[0].args;
    expect(sent.method).toBe('POST');
    expect(sent.headers).toEqual(
      expect.arrayContaining([
        ['x-a', '1'],
        ['content-type', 'text/plain;charset=UTF-8'],
      ]),
    );
    expect(decode(sent.body)).toBe('{"url":"https://a.example"}');
  });

  it('keeps statuses without a body, and error statuses, as answers', async () => {
    fakeHttpPlugin(fake, { status: 204, statusText: 'No Content', headers: [], url: 'https://a.example/' }, '');
    expect((await fetch('https://a.example/')).status).toBe(204);
    fakeHttpPlugin(fake, { status: 404, statusText: 'Not Found', headers: [], url: 'https://a.example/' }, 'missing');
    const missing = await fetch('https://a.example/');
    expect(missing.ok).toBe(false);
    expect(await missing.text()).toBe('missing');
  });

  it('rejects with the plug-in text when the scope refuses the URL', async () => {
    fakeHttpPlugin(fake, { status: 200, statusText: 'OK', headers: [], url: '' }, '');
    await expect(fetch('ftp://a.example/file')).rejects.toBe('url not allowed on the configured scope: ftp://a.example/file');
  });

  it('cancels the request when its signal aborts', async () => {
    fakeHttpPlugin(fake, { status: 200, statusText: 'OK', headers: [], url: '' }, '', true);
    const controller = new AbortController();
    const pending = fetch('https://slow.example/', { signal: controller.signal });
    await new Promise((resolve) => setTimeout(resolve, 10));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    expect(fake.calls.map((c) => c.command)).toContain('http:fetch_cancel');

    fake.calls.length = 0;
    const aborted = new AbortController();
    aborted.abort();
    await expect(fetch('https://slow.example/', { signal: aborted.signal })).rejects.toMatchObject({ name: 'AbortError' });
    expect(fake.calls).toEqual([]);
  });
});
