// @vitest-environment node
// The scripts the toolbar runs in a site's page, run in a real page of headless Chromium served
// from 127.0.0.1, the way `run_eval` hands them over.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { haveChromium, launchChromium, warnWithoutChromium } from '../testing/chromium';
import { reply, startTestServer, type TestServer } from '../testing/httpServer';
import { opacityScript, opaqueStyleScript, pageFlag, pageScript, scriptSyntaxError, userScript } from './pageScripts';

warnWithoutChromium('page script test');

// A site with links of every kind and a global of its own named like a helper of the script.
const site = `<!doctype html><html><head><title>Site</title><script>
  window.bindEvent = function () { return 'the site\\'s own'; };
  window.opened = [];
</script></head><body>
  <a id="blank" href="/target?via=blank" target="_blank">blank</a>
  <a id="blank-no-href" target="_blank">no href</a>
  <a id="named" href="/target?via=named" target="other">named</a>
  <a id="outer" href="/target?via=outer" target="_blank"><span id="inner-text">outer</span></a>
  <div id="deep"></div><div id="shallow"></div>
</body></html>`;

// Scripts a user might type, and whether a site's page runs them as they are sent.
const userScripts: [string, string, boolean][] = [
  ['a plain statement', 'document.title = "x";', true],
  ['a function and a closing line comment', 'function helper() { return 1; }\nhelper(); // done', true],
  ['"await" as a name', 'var await = 1;', true],
  ['a top-level return', 'if (!document.body) return;\nwindow.ran = 1;', false],
  ['an unbalanced brace', 'function go() {\n  window.ran = 1;', false],
  ['a closing brace too many', 'window.ran = 1; }', false],
  ['"await" at the top level', 'await fetch("/data");', false],
  ['new.target at the top level', 'window.made = new.target;', false],
];

// Sites that paint their own background in each of the ways a browser shows it.
const styledSites: Record<string, string> = {
  '/body-sheet': '<!doctype html><style>body { background: #fde68a; }</style><body>short</body>',
  '/body-inline': '<!doctype html><body style="background: #bfdbfe; color: rgb(1, 2, 3)">short</body>',
  '/root-sheet': '<!doctype html><style>html { background: #bbf7d0; }</style><body>short</body>',
  '/bare': '<!doctype html><body>short</body>',
};
// The background the window shows behind the site: the root element's, or else the body's.
const canvasBackground = () => {
  const [root, body] = [document.documentElement, document.body].map((element) => getComputedStyle(element).backgroundColor);
  return root === 'rgba(0, 0, 0, 0)' ? body : root;
};
const backgroundStyles = () =>
  [document.documentElement, document.body].map((element) =>
    ['background-color', 'background-image'].map((property) => [element.style.getPropertyValue(property), element.style.getPropertyPriority(property)]),
  );

let server: TestServer;
let browser: Browser;

describe.skipIf(!haveChromium)('page scripts in a site page', { timeout: 30_000 }, () => {
  beforeAll(async () => {
    server = await startTestServer();
    server.route('/site', reply(200, site, 'text/html'));
    server.route('/target', reply(200, '<!doctype html><title>Target</title><body>target</body>', 'text/html'));
    for (const [path, html] of Object.entries(styledSites)) server.route(path, reply(200, html, 'text/html'));
    browser = await launchChromium();
  }, 60_000);
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(path = '/site') {
    const context = await browser.newContext();
    const page = await context.newPage();
    const lines: string[] = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(`${server.origin}${path}`);
    const run = (script: string) => page.evaluate(script);
    return { page, context, lines, run, close: () => context.close() };
  }

  // Nests a link `levels` elements above the element that gets clicked.
  async function deepLink(page: Page, id: string, levels: number) {
    await page.evaluate(
      ({ id, levels }) => {
        const link = document.createElement('a');
        link.href = `/target?via=${id}`;
        link.target = '_blank';
        let inner: HTMLElement = link;
        for (let level = 0; level < levels; level++) inner = inner.appendChild(document.createElement('span'));
        inner.id = `${id}-leaf`;
        inner.textContent = id;
        document.getElementById(id)!.appendChild(link);
      },
      { id, levels },
    );
  }

  it('acts once per document and leaves the site\'s own globals alone', async () => {
    const { page, lines, run, close } = await open();
    const user = userScript('window.runs = (window.runs || 0) + 1; window.kept = "a$&b$1";')!;
    for (let send = 0; send < 3; send++) {
      await run(pageScript(false));
      await run(user);
    }
    expect(await page.evaluate(() => [document.querySelectorAll('style').length, (window as any).runs, (window as any).kept])).toEqual([
      1,
      1,
      'a$&b$1',
    ]);
    expect(await page.evaluate(() => (window as any).bindEvent())).toBe("the site's own");
    // One flag, and none of the helpers, on the page.
    const globals = await page.evaluate(() =>
      ['isIntercepting', 'setHtmlStyle', 'injectStyle', 'interceptClickEvent', 'injectWindowOpen', 'injectGlobalVar'].filter((n) => n in window),
    );
    expect(globals).toEqual([]);
    expect(await page.evaluate((flag) => flag in window, pageFlag)).toBe(true);
    expect(lines.filter((line) => line.startsWith('【初始化拦截事件】注册完成'))).toHaveLength(1);
    expect(await page.evaluate(() => [getComputedStyle(document.documentElement).overscrollBehaviorY, history.scrollRestoration])).toEqual([
      'none',
      'auto',
    ]);
    // One listener: one line per click.
    await page.click('#named');
    expect(lines.filter((line) => line.startsWith('【拦截事件】'))).toHaveLength(1);
    await close();
  });

  it('keeps a link to a new window in the page unless the webapp allows new tabs', async () => {
    const kept = await open();
    await kept.run(pageScript(false));
    await kept.page.click('#inner-text');
    await kept.page.waitForURL(/via=outer/);
    await kept.close();

    const allowed = await open();
    await allowed.run(pageScript(true));
    const popup = allowed.context.waitForEvent('page');
    await allowed.page.click('#blank');
    expect((await popup).url()).toContain('via=blank');
    expect(allowed.page.url()).toBe(`${server.origin}/site`);
    await allowed.close();
  });

  it.each([
    ['a link with target "_blank" but no address', '#blank-no-href'],
    ['a link with another target', '#named'],
  ])('leaves alone %s', async (_case, selector) => {
    const { page, run, close } = await open();
    await run(pageScript(false));
    await page.click(selector);
    await page.waitForTimeout(300);
    expect(page.url()).toBe(`${server.origin}/site`);
    await close();
  });

  it('looks for the link up to 100 elements from the click', async () => {
    const { page, run, close } = await open();
    await run(pageScript(false));
    await deepLink(page, 'deep', 100);
    await deepLink(page, 'shallow', 99);
    await page.click('#deep-leaf', { noWaitAfter: true });
    await page.waitForTimeout(300);
    expect(page.url()).toBe(`${server.origin}/site`);
    await page.click('#shallow-leaf');
    await page.waitForURL(/via=shallow/);
    await close();
  });

  it.each([
    ['no target', 'window.open("/target?via=open")'],
    ['"_blank"', 'window.open("/target?via=open", "_blank")'],
    ['a named target', 'window.open("/target?via=open", "report", "width=300")'],
    ['"_self"', 'window.open("/target?via=open", "_self")'],
  ])('opens a window asked for with %s in the same page', async (_case, call) => {
    const { page, context, run, close } = await open();
    await run(pageScript(false));
    const popups: string[] = [];
    context.on('page', (other) => popups.push(other.url()));
    await page.evaluate(call);
    await page.waitForURL(/via=open/);
    expect(popups).toEqual([]);
    await close();
  });

  it.each<['light' | 'dark', string]>([
    ['light', 'rgb(255, 255, 255)'],
    ['dark', 'rgb(41, 42, 45)'],
  ])('gives the page a solid background at full opacity under a %s colour scheme', async (scheme, background) => {
    const { page, run, close } = await open();
    await page.emulateMedia({ colorScheme: scheme });
    await run(opacityScript(0.5));
    await run(opaqueStyleScript);
    expect(await page.evaluate(() => [getComputedStyle(document.documentElement).backgroundColor, document.documentElement.style.opacity])).toEqual([
      background,
      '1',
    ]);
    await close();
  });

  it('makes the page and its body transparent below full opacity', async () => {
    const { page, run, close } = await open();
    await run(pageScript(false));
    await run(opacityScript(0.35));
    expect(
      await page.evaluate(() => [
        getComputedStyle(document.documentElement).backgroundColor,
        getComputedStyle(document.body).backgroundColor,
        getComputedStyle(document.documentElement).opacity,
      ]),
    ).toEqual(['rgba(0, 0, 0, 0)', 'rgba(0, 0, 0, 0)', '0.35']);
    await close();
  });

  it('has the page refuse exactly the user scripts of the table that do not parse', async () => {
    const { page, close } = await open();
    const failures: string[] = [];
    page.on('pageerror', (error) => failures.push(error.message));
    for (const [, source, parses] of userScripts) {
      failures.length = 0;
      // A script element: the page compiles it as a classic script, the way it takes what is sent.
      await page.addScriptTag({ content: userScript(source)! });
      await expect.poll(() => failures.length).toBe(parses ? 0 : 1);
    }
    await close();
  });

  it.each([
    ['on the body in a style sheet', '/body-sheet', 'rgb(253, 230, 138)'],
    ['on the body inline', '/body-inline', 'rgb(191, 219, 254)'],
    ['on the root element', '/root-sheet', 'rgb(187, 247, 208)'],
    ['nowhere (a solid one is given)', '/bare', 'rgb(255, 255, 255)'],
  ])('shows a site\'s background painted %s at full opacity, also after partial opacity', async (_case, path, background) => {
    const { page, run, close } = await open(path);
    const before = await page.evaluate(backgroundStyles);
    await run(pageScript(false));
    await run(opaqueStyleScript);
    expect(await page.evaluate(canvasBackground)).toBe(background);
    await run(opacityScript(0.8));
    await run(opacityScript(0.8));
    expect(await page.evaluate(canvasBackground)).toBe('rgba(0, 0, 0, 0)');
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe('rgba(0, 0, 0, 0)');
    await run(opaqueStyleScript);
    await run(opaqueStyleScript);
    expect(await page.evaluate(canvasBackground)).toBe(background);
    // Only what the scripts set is gone: the site's own inline styles are as they were.
    if (path !== '/bare') expect(await page.evaluate(backgroundStyles)).toEqual(before);
    expect(await page.evaluate(() => document.body.style.color)).toBe(path === '/body-inline' ? 'rgb(1, 2, 3)' : '');
    await close();
  });

  it('keeps what the site sets inline meanwhile, and gives up the solid background when the site brings its own', async () => {
    const { page, run, close } = await open('/bare');
    await run(opaqueStyleScript);
    expect(await page.evaluate(canvasBackground)).toBe('rgb(255, 255, 255)');
    // A style sheet that comes late: the next poll leaves the body's background to fill the window.
    await page.addStyleTag({ content: 'body { background: #fecaca; }' });
    await run(opaqueStyleScript);
    expect(await page.evaluate(canvasBackground)).toBe('rgb(254, 202, 202)');
    // Set by the site below full opacity: the site's value comes back at full opacity.
    await run(opacityScript(0.5));
    await page.evaluate(() => document.body.style.setProperty('background-color', 'rgb(4, 5, 6)'));
    await run(opacityScript(0.5));
    await run(opaqueStyleScript);
    expect(await page.evaluate(canvasBackground)).toBe('rgb(4, 5, 6)');
    await close();
  });

  it('contains a user script that throws, and the page script stays in force', async () => {
    const { page, lines, run, close } = await open();
    await run(pageScript(false));
    await run(userScript('window.before = 1; throw new Error("broken"); window.after = 1;')!);
    await run(userScript('window.before = 2;')!);
    expect(await page.evaluate(() => [(window as any).before, (window as any).after])).toEqual([1, undefined]);
    expect(lines.some((line) => line.startsWith('【初始化拦截事件】异常'))).toBe(true);
    await page.click('#blank');
    await page.waitForURL(/via=blank/);
    await close();
  });
});

describe('script filling', () => {
  it('leaves out the link interception when new tabs are allowed', () => {
    expect(pageScript(false)).toContain('\n    bindEvent();\n');
    expect(pageScript(true)).not.toMatch(/^\s*bindEvent\(\);$/m);
    expect(pageScript(undefined)).toBe(pageScript(false));
  });

  // Every poll sends them: text beyond ASCII would double their size on the way to the site.
  it('writes every script of its own in ASCII, its texts beyond it as escapes', () => {
    const ownScripts = [pageScript(false), pageScript(true), opaqueStyleScript, opacityScript(0.5), userScript('0;')!];
    for (const script of ownScripts) expect(script).toMatch(/^[\x00-\x7f]*$/);
    expect(pageScript(false)).toContain(`console.log('\\u3010\\u62e6\\u622a\\u4e8b\\u4ef6\\u3011', element);`);
    expect(userScript('document.title = "标题";')).toContain('document.title = "标题";');
  });

  it('sends no user script for an empty one', () => {
    expect(userScript('')).toBeNull();
    expect(userScript('  \n')).toBeNull();
    expect(opacityScript(0.57)).toContain(`root.style.opacity = '0.57';`);
  });

  it.each(userScripts)('checks a user script with %s as a site page takes it', (_case, source, parses) => {
    const error = scriptSyntaxError(userScript(source)!);
    expect(error === null).toBe(parses);
    if (error) expect(error).toBeInstanceOf(SyntaxError);
  });

  it('runs nothing of the script it checks and leaves no names behind', () => {
    const globals = globalThis as Record<string, unknown>;
    expect(scriptSyntaxError('globalThis.checkedRan = 1;\nvar checkedVar = 2;\nfunction checkedFunction() {}')).toBeNull();
    expect(['checkedRan', 'checkedVar', 'checkedFunction'].filter((name) => name in globals)).toEqual([]);
  });
});
