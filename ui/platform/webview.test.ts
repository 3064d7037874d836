import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from './fakeBridge';
import { getAllWebviews, getCurrentWebview, toggleDevtools } from './webview';
import { PhysicalPosition, PhysicalSize } from './window';

let fake: FakeBridge;

beforeEach(() => {
  fake = installFakeBridge();
  Object.assign(window.__QUENDA__!, {
    metadata: {
      currentWindow: { label: 'qd-search-site' },
      currentWebview: { label: 'qd-search-site_toolbar', windowLabel: 'qd-search-site' },
    },
  });
  const places: Record<string, { x: number; y: number; width: number; height: number }> = {
    'qd-search-site_toolbar': { x: 0, y: 0, width: 360, height: 40 },
    'qd-search-site_main': { x: 0, y: 40, width: 360, height: 600 },
  };
  const place = (label: unknown) => {
    const found = places[String(label)];
    if (!found) throw `webview not found: ${String(label)}`;
    return found;
  };
  fake.on('webview:get_all_webviews', () => [
    { label: 'main', windowLabel: 'main' },
    { label: 'qd-search-site_toolbar', windowLabel: 'qd-search-site' },
    { label: 'qd-search-site_main', windowLabel: 'qd-search-site' },
  ]);
  fake.on('webview:webview_position', ({ label }) => ({ x: place(label).x, y: place(label).y }));
  fake.on('webview:webview_size', ({ label }) => ({ width: place(label).width, height: place(label).height }));
  fake.on('webview:internal_toggle_devtools', () => null);
});
afterEach(() => fake.remove());

describe('webview', () => {
  it('knows the web view that shows the page and its window', () => {
    const own = getCurrentWebview();
    expect(own.label).toBe('qd-search-site_toolbar');
    expect(own.windowLabel).toBe('qd-search-site');
    expect(own.window.label).toBe('qd-search-site');
  });

  it('lists every web view with its window and tells where one sits', async () => {
    const all = await getAllWebviews();
    expect(all.map((w) => [w.label, w.windowLabel])).toEqual([
      ['main', 'main'],
      ['qd-search-site_toolbar', 'qd-search-site'],
      ['qd-search-site_main', 'qd-search-site'],
    ]);
    expect(await all[2].position()).toEqual(new PhysicalPosition(0, 40));
    expect(await all[2].size()).toEqual(new PhysicalSize(360, 600));
    await expect(all[0].size()).rejects.toBe('webview not found: main');
  });

  it("toggles the calling page's own inspector", async () => {
    await toggleDevtools();
    expect(fake.calls.at(-1)).toEqual({ command: 'webview:internal_toggle_devtools', args: {} });
  });
});
