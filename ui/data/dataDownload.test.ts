import type { ServerResponse } from 'node:http';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { reply, useTestServer, type Route } from '../testing/httpServer';

// The three data files against a real server that misbehaves: each download ends at its
// deadline, and the built-in copy is shown as for any failed download.
describe('data file downloads', () => {
  const server = useTestServer();
  let platform: FakePlatform;
  let lines: ConsoleLine[];
  const open: ServerResponse[] = [];

  beforeEach(() => {
    server.route('/health', reply(200));
    localStorage.clear();
    localStorage.setItem('quenda-language', '"en"');
    platform = installFakePlatform();
    lines = captureConsole();
  });
  afterEach(() => {
    for (const response of open.splice(0)) response.destroy();
    vi.restoreAllMocks();
    platform.bridge.remove();
  });

  // A new page whose servers are the test server, with a short deadline for the data files.
  async function openPage() {
    vi.resetModules();
    const { buildSettings } = await import('../base/buildSettings');
    Object.assign(buildSettings, { apiOrigin: server.origin, downloadOrigin: server.origin, fallbackOrigin: server.origin });
    const { dataFileLimits } = await import('./dataDownload');
    dataFileLimits.timeoutMs = 300;
    const { i18n } = await import('../i18n/i18n');
    await i18n.changeLanguage('en');
    return { ...(await import('./catalogue')), ...(await import('../settings/dataFiles')), builtin: await import('../builtin') };
  }

  const stalls: Route = (_request, response) => void open.push(response);
  // The head at once, then the body one byte every 50 ms: never done within the deadline.
  const trickles: Route = (_request, response) => {
    open.push(response);
    response.writeHead(200, { 'content-type': 'application/json' });
    const timer = setInterval(() => (response.destroyed ? clearInterval(timer) : response.write(' ')), 50);
  };

  it.each([
    ['never answers', stalls],
    ['trickles its body', trickles],
  ])('gives the built-in copies when the server %s, at the deadline', async (_case, serve) => {
    for (const name of ['/quenda-groups.json', '/quenda-version.json', '/quenda-faq.json']) server.route(name, serve);
    const page = await openPage();
    const started = Date.now();
    const [groups, version, faq] = await Promise.all([page.loadCatalogue(), page.loadVersionFile(), page.loadFaqFile()]);
    expect(Date.now() - started).toBeLessThan(3000);

    expect(groups.flatMap((group) => group.webapps)).toHaveLength(133);
    expect(version).toEqual(page.parseVersionFile(page.builtin.builtinVersionText));
    expect(faq).toEqual(page.parseFaqFile(page.builtin.builtinFaqText));
    const failures = lines.flatMap((line) => line.values).filter((value) => String(value).includes('within 300 ms'));
    expect(failures).toHaveLength(3);
    expect(String(failures[0])).toMatch(/^Error: no complete answer from http:\/\/127\.0\.0\.1:\d+\/quenda-[a-z]+\.json within 300 ms$/);
    // The plug-in was told the same deadline and the cap, and each request was given back.
    const fetches = platform.bridge.calls.filter((call) => call.command === 'http:fetch');
    expect(fetches.map((call) => [call.args.timeout, call.args.maxBodySize])).toEqual(Array(3).fill([300, 4 * 1024 * 1024]));
    expect(platform.commands().filter((command) => command === 'http:fetch_cancel')).toHaveLength(3);
  });

  it('takes the fallback server when the health check gets no answer in time', async () => {
    server.route('/health', stalls);
    server.route('/static/quenda-faq.json', reply(200, JSON.stringify([{ title: { en: 'Q' }, description: { en: 'A' } }])));
    const page = await openPage();
    const { healthCheckLimits } = await import('./serverSelector');
    healthCheckLimits.timeoutMs = 300;
    const started = Date.now();
    expect(await page.loadFaqFile()).toEqual([{ title: { en: 'Q' }, description: { en: 'A' } }]);
    expect(Date.now() - started).toBeLessThan(3000);
    expect(lines.some((line) => line.values.includes('【fetchDomainIsOk】error'))).toBe(true);
  });

  it('takes a file that comes within the deadline unchanged', async () => {
    const faq = [{ title: { en: 'Q' }, description: { en: 'A' } }];
    server.route('/quenda-faq.json', (_request, response) => {
      response.writeHead(200, { 'content-type': 'application/json' });
      response.write('[');
      setTimeout(() => response.end(JSON.stringify(faq).slice(1)), 100);
    });
    const page = await openPage();
    expect(await page.loadFaqFile()).toEqual(faq);
  });
});
