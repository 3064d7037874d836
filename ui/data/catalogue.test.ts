import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { builtinCatalogueText } from '../builtin';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { closedOrigin, reply, useServerPair, type TestServer } from '../testing/httpServer';
import { filterCatalogue, parseCatalogue } from './catalogue';
import type { Group } from './types';

const counts = (groups: Group[]) => Object.fromEntries(groups.map((group) => [group.id, group.webapps.length]));

const builtinEnglish = { search: 12, featured: 12, musicvideo: 12, efficiency: 17, game: 27, social: 14, readingnews: 11, tool: 25, other: 3 };
const builtinChinese = { search: 3, featured: 6, musicvideo: 7, efficiency: 8, game: 2, social: 4, readingnews: 13, tool: 4, other: 2 };

describe('built-in catalogue', () => {
  const groups = parseCatalogue(builtinCatalogueText)!;
  const entries = groups.flatMap((group) => group.webapps);

  it('holds nine groups named by their word and 182 entries of the same form', () => {
    expect(groups.map((group) => [group.id, group.name, group.icon])).toEqual(
      ['search', 'featured', 'musicvideo', 'efficiency', 'game', 'social', 'readingnews', 'tool', 'other'].map((id) => [id, id, id]),
    );
    expect(counts(groups)).toEqual({ search: 15, featured: 18, musicvideo: 19, efficiency: 25, game: 29, social: 18, readingnews: 24, tool: 29, other: 5 });
    for (const entry of entries) {
      expect(entry).toMatchObject({ size: 'NestHubMax', opacity: 1, uaType: 'windowsChrome' });
      expect(Object.keys(entry).every((field) => ['title', 'label', 'size', 'opacity', 'uaType', 'url', 'lang', 'width', 'height'].includes(field))).toBe(true);
      expect(new URL(entry.url.replace('{{search}}', 'q')).protocol).toBe('https:');
    }
    expect(entries.filter((entry) => entry.lang === 'zh_CN')).toHaveLength(49);
    expect(entries.filter((entry) => entry.lang === 'ja')).toHaveLength(4);
  });

  it('gives search URLs only to the search group', () => {
    for (const group of groups) {
      for (const entry of group.webapps) expect(entry.url.includes('{{search}}'), entry.label).toBe(group.id === 'search');
    }
  });

  it('lists twenty labels in more than one group, naver three times', () => {
    const listings = new Map<string, number>();
    for (const entry of entries) listings.set(entry.label, (listings.get(entry.label) ?? 0) + 1);
    const repeated = [...listings].filter(([, times]) => times > 1);
    expect(repeated).toHaveLength(20);
    expect(listings.get('naver')).toBe(3);
  });

  it('carries the sizes of the games that need them', () => {
    const game = groups.find((group) => group.id === 'game')!.webapps;
    const sized = Object.fromEntries(game.filter((e) => e.width || e.height).map((e) => [e.label, [e.width, e.height]]));
    expect(sized).toEqual({
      '2048': [undefined, 477],
      wordle: [undefined, 500],
      flappybird: [undefined, 540],
      doudizhu: [568, 320],
      dino: [500, 256],
    });
  });

  it.each([
    ['en', builtinEnglish, 133],
    ['zh_CN', builtinChinese, 49],
    ['ja', builtinEnglish, 133],
  ])('filtered for %s keeps the expected entries', (language, expected, total) => {
    const filtered = filterCatalogue(parseCatalogue(builtinCatalogueText)!, language);
    expect(counts(filtered)).toEqual(expected);
    expect(filtered.flatMap((group) => group.webapps)).toHaveLength(total);
    // The Japanese entries stay for every language but zh_CN.
    expect(filtered.flatMap((g) => g.webapps).some((entry) => entry.lang === 'ja')).toBe(language !== 'zh_CN');
  });
});

describe('catalogue download and server choice', () => {
  const servers = useServerPair();
  let platform: FakePlatform;
  let lines: ConsoleLine[];

  beforeEach(() => {
    for (const server of [servers.api, servers.fallback]) {
      server.route('/health', reply(404));
      server.route('/quenda-groups.json', reply(404));
      server.route('/static/quenda-groups.json', reply(404));
    }
    localStorage.clear();
    platform = installFakePlatform();
    lines = captureConsole();
  });
  afterEach(() => {
    vi.restoreAllMocks();
    platform.bridge.remove();
  });

  // A new page whose build points its servers at the test servers.
  async function openPage(settings: { apiOrigin?: string; downloadOrigin?: string } = {}) {
    vi.resetModules();
    const { buildSettings } = await import('../base/buildSettings');
    Object.assign(buildSettings, { apiOrigin: servers.api.origin, downloadOrigin: servers.api.origin, fallbackOrigin: servers.fallback.origin, ...settings });
    const { i18n } = await import('../i18n/i18n');
    return { ...(await import('./catalogue')), ...(await import('./serverSelector')), i18n };
  }

  const logged = (text: string) => lines.filter((line) => line.values.includes(text));

  it('takes the download when the API server is healthy, dropping every field but the catalogue ones', async () => {
    servers.api.route('/health', reply(200, 'ok', 'text/plain'));
    const served = [
      {
        id: 'tool',
        name: 'tool',
        icon: 'tool',
        extra: 'dropped',
        webapps: [
          { title: 'Pad', label: 'pad', size: 'iPadAir', opacity: 0.8, uaType: 'iOSSafari', url: 'https://pad.example/', width: 800, jsScript: 'steal()', useragent: 'x', icon: 'https://evil.example/i.png', isTop: true },
          { title: '中文', label: 'zh', size: 'NestHubMax', opacity: 1, uaType: 'windowsChrome', url: 'https://zh.example/', lang: 'zh_CN' },
          'not an entry',
        ],
      },
    ];
    servers.api.route('/quenda-groups.json', reply(200, JSON.stringify(served)));
    const { loadCatalogue } = await openPage();
    const groups = await loadCatalogue();
    expect(groups).toEqual([
      { id: 'tool', name: 'tool', icon: 'tool', webapps: [{ title: 'Pad', label: 'pad', size: 'iPadAir', opacity: 0.8, uaType: 'iOSSafari', url: 'https://pad.example/', width: 800 }] },
    ]);
    expect(logged('【fetchDomainIsOk】')[0]).toMatchObject({ level: 'info', values: ['【Quenda-info】', '【fetchDomainIsOk】', 200] });
    expect(logged('【Groups】')[0].values[2]).toEqual(groups);
    // The download went through the HTTP plug-in, the health check through the page's fetch.
    expect(platform.commands()).toEqual(['http:fetch', 'http:fetch_send', 'http:fetch_read_body']);
    expect(servers.api.received.map((r) => r.path)).toEqual(['/health', '/quenda-groups.json']);
  });

  it('reads the download with the checks of an import, leaving out what no window could open', async () => {
    servers.api.route('/health', reply(200, 'ok', 'text/plain'));
    const entry = (label: string, fields: Record<string, unknown> = {}) => ({ title: label, label, url: `https://${label}.example/`, ...fields });
    const served = `[
      {"id": "tool", "name": "tool", "icon": "tool", "webapps": [
        ${JSON.stringify(entry('script', { url: 'javascript:alert(document.cookie)' }))},
        ${JSON.stringify(entry('local', { url: 'file:///etc/passwd#localhost' }))},
        ${JSON.stringify(entry(''))},
        ${JSON.stringify(entry('pad'))},
        ${JSON.stringify(entry('pad', { title: 'Pad again' }))},
        ${JSON.stringify(entry('huge', { opacity: 0.5, width: 'abc' })).replace('0.5', '1e400')},
        ${JSON.stringify(entry('named', { title: 7 }))}
      ]},
      {"id": "tool", "name": "tool", "icon": "tool", "webapps": [${JSON.stringify(entry('second'))}]}
    ]`;
    servers.api.route('/quenda-groups.json', reply(200, served));
    const { loadCatalogue } = await openPage();
    expect(await loadCatalogue()).toEqual([{ id: 'tool', name: 'tool', icon: 'tool', webapps: [entry('pad'), entry('huge')] }]);
    const [line] = logged('【目录检查】');
    expect(line.values[0]).toBe('【Quenda-warn】');
    expect(line.values[3]).toHaveLength(6);
    expect(line.values[4]).toEqual([{ group: 'tool', title: 'huge', fields: ['width', 'opacity'] }]);
  });

  it('uses the fallback server after a health answer of 204, without a log line', async () => {
    servers.api.route('/health', reply(204));
    servers.fallback.route('/static/quenda-groups.json', reply(200, JSON.stringify([{ id: 'other', name: 'other', icon: 'other', webapps: [] }])));
    const { loadCatalogue, fetchDomainIsOk, apiOrigin } = await openPage();
    expect(await loadCatalogue()).toEqual([{ id: 'other', name: 'other', icon: 'other', webapps: [] }]);
    expect(await fetchDomainIsOk()).toBe(false);
    expect(await apiOrigin()).toBe(servers.fallback.origin);
    expect(servers.fallback.received.map((r) => r.path)).toEqual(['/static/quenda-groups.json']);
    expect(lines.filter((line) => line.values.some((v) => String(v).includes('fetchDomainIsOk')))).toEqual([]);
  });

  it('logs a health check without answer and uses the fallback server', async () => {
    const { downloadBase } = await openPage({ apiOrigin: await closedOrigin() });
    expect(await downloadBase()).toBe(`${servers.fallback.origin}/static`);
    const [line] = logged('【fetchDomainIsOk】error');
    expect(line.level).toBe('log');
    expect(line.values[0]).toBe('【Quenda-error】');
  });

  it('checks health once per page, also for calls made while the check runs', async () => {
    let answer!: () => void;
    servers.api.route('/health', (_request, response) => {
      answer = () => response.writeHead(200).end();
    });
    const { fetchDomainIsOk, downloadBase, apiOrigin } = await openPage();
    const pending = Promise.all([fetchDomainIsOk(), downloadBase(), apiOrigin(), fetchDomainIsOk()]);
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    answer();
    expect(await pending).toEqual([true, servers.api.origin, servers.api.origin, true]);
    expect(await fetchDomainIsOk()).toBe(true);
    expect(servers.api.received.filter((r) => r.path === '/health')).toHaveLength(1);
  });

  it.each([
    ['a 404 error page', (s: TestServer) => s.route('/quenda-groups.json', reply(404, '<html>Not Found</html>', 'text/html'))],
    ['a JSON object instead of a list', (s: TestServer) => s.route('/quenda-groups.json', reply(200, '{"groups":[]}'))],
    ['a truncated list', (s: TestServer) => s.route('/quenda-groups.json', reply(200, '[{"id":"search",'))],
    ['a list nested deeper than 512 levels', (s: TestServer) => s.route('/quenda-groups.json', reply(200, '['.repeat(100000) + ']'.repeat(100000)))],
  ])('falls back to the built-in copy on %s', async (_case, serve) => {
    servers.api.route('/health', reply(200));
    serve(servers.api);
    const { loadCatalogue, i18n } = await openPage();
    await i18n.changeLanguage('en');
    const groups = await loadCatalogue();
    expect(counts(groups)).toEqual(builtinEnglish);
    expect(logged('Init groups failed')[0]).toMatchObject({ level: 'log', values: ['【Quenda-error】', 'Init groups failed', expect.anything()] });
  });

  it('falls back to the built-in copy, filtered for zh_CN, when the download server is unreachable', async () => {
    servers.api.route('/health', reply(200));
    localStorage.setItem('quenda-language', '"zh_CN"');
    const { loadCatalogue, i18n } = await openPage({ downloadOrigin: await closedOrigin() });
    await i18n.changeLanguage('zh_CN');
    const groups = await loadCatalogue();
    expect(counts(groups)).toEqual(builtinChinese);
    expect(logged('初始化分组失败')).toHaveLength(1);
  });

  it('filters by the system language when no language is stored, and stores it', async () => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue('zh-TW');
    servers.api.route('/health', reply(200));
    const { loadCatalogue } = await openPage();
    expect(counts(await loadCatalogue())).toEqual(builtinChinese);
    expect(localStorage.getItem('quenda-language')).toBe('"zh_CN"');
  });
});
