import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closedOrigin, reply, useServerPair } from '../testing/httpServer';

const servers = useServerPair();
let info: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  localStorage.clear();
  info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

async function openPage(settings: Record<string, string> = {}) {
  vi.resetModules();
  const { buildSettings } = await import('../base/buildSettings');
  Object.assign(buildSettings, {
    apiOrigin: servers.api.origin,
    fallbackOrigin: servers.fallback.origin,
    imageOrigin: 'https://img.example.test',
    ...settings,
  });
  return import('./favicon');
}

describe('site icon URL', () => {
  it.each([
    ['https://Mail.Google.COM:8443/mail/u/0/', 'https://img.example.test/mail.google.com?time=quenda'],
    ['http://EXAMPLE.org', 'https://img.example.test/example.org?time=quenda'],
    ['https://bücher.example/regal', 'https://img.example.test/xn--bcher-kva.example?time=quenda'],
    ['https://www.google.com/search?q={{search}}', 'https://img.example.test/www.google.com?time=quenda'],
    ['not a url', ''],
    ['', ''],
    ['www.example.com', ''],
  ])('of %j is %j', async (url, expected) => {
    const { siteIconUrl } = await openPage();
    expect(siteIconUrl(url)).toBe(expected);
  });

  it('carries the icon time as stored, so a refresh changes every address', async () => {
    const { siteIconUrl } = await openPage();
    localStorage.setItem('quenda-favicon-time', '1744200000000');
    const before = siteIconUrl('https://github.com/');
    expect(before).toBe('https://img.example.test/github.com?time=1744200000000');
    localStorage.setItem('quenda-favicon-time', '1744200000999');
    expect(siteIconUrl('https://github.com/')).not.toBe(before);
  });
});

describe('favicon service client', () => {
  it('posts the request as text and answers true on 200, logging the answer', async () => {
    servers.api.route('/health', reply(200));
    servers.api.route('/quenda/favicon', reply(200, '{"icon":"github.com"}'));
    const { requestFavicon } = await openPage();
    expect(await requestFavicon('https://github.com/')).toBe(true);
    const request = servers.api.received.find((r) => r.path === '/quenda/favicon')!;
    expect(request.method).toBe('POST');
    expect(JSON.parse(request.body)).toEqual({ url: 'https://github.com/', refresh: false });
    expect(request.headers['content-type']).toBe('text/plain;charset=UTF-8');
    expect(info).toHaveBeenCalledWith('【Quenda-info】', '【刷新图标】', { icon: 'github.com' });
  });

  it('answers false for any other status', async () => {
    servers.api.route('/health', reply(200));
    servers.api.route('/quenda/favicon', reply(500, 'oops'));
    const { requestFavicon } = await openPage();
    expect(await requestFavicon('https://github.com/', true)).toBe(false);
    expect(JSON.parse(servers.api.received.at(-1)!.body).refresh).toBe(true);
  });

  it.each([
    ['an HTML page', '<html>Service Unavailable</html>'],
    ['an empty body', ''],
    ['JSON nested deeper than 512 levels', '['.repeat(513) + ']'.repeat(513)],
  ])('fails on a 200 whose body is %s, logging nothing', async (_case, body) => {
    servers.api.route('/health', reply(200));
    servers.api.route('/quenda/favicon', reply(200, body));
    const { requestFavicon } = await openPage();
    await expect(requestFavicon('https://github.com/')).rejects.toThrow(SyntaxError);
    expect(info.mock.calls.filter((call: unknown[]) => call.includes('【刷新图标】'))).toEqual([]);
  });

  it('asks the fallback server on the same path when the API server is unhealthy', async () => {
    servers.api.route('/health', reply(503));
    servers.fallback.route('/quenda/favicon', reply(200, '{}'));
    const { requestFavicon } = await openPage();
    expect(await requestFavicon('https://x.example/')).toBe(true);
    expect(servers.fallback.received.map((r) => r.path)).toEqual(['/quenda/favicon']);
  });

  it('fails when the request gets no answer', async () => {
    const nowhere = await closedOrigin();
    const { requestFavicon } = await openPage({ apiOrigin: nowhere, fallbackOrigin: nowhere });
    await expect(requestFavicon('https://x.example/')).rejects.toThrow();
  });
});
