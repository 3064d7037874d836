// The route table picks the screen from the hash route; an unknown route leaves the page empty.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { installLayoutApis } from '../testing/layoutApis';
import { App } from './App';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | undefined;
let container: HTMLElement | undefined;
let info: MockInstance<typeof console.info>;

beforeEach(() => {
  // The home screen lays itself out with the widget kit, which asks the browser's layout.
  installLayoutApis();
  info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
});

// The home screen comes in its own chunk: rendering settles once that has loaded.
async function renderAt(hash: string): Promise<HTMLElement> {
  window.location.hash = hash;
  container = document.createElement('div');
  container.id = 'root';
  document.body.appendChild(container);
  root = createRoot(container);
  await act(async () => {
    root!.render(<App />);
    await import('../home/HomeRoute');
  });
  return container;
}

afterEach(() => {
  vi.restoreAllMocks();
  act(() => root?.unmount());
  container?.remove();
  window.location.hash = '';
});

// The home screen is the whole board with its widget kit: slow to render in jsdom.
describe('route table', { timeout: 30_000 }, () => {
  it.each([
    ['', 'home'],
    ['#/', 'home'],
    ['#/toolbar', 'toolbar'],
    ['#/toolbar?x=1', 'toolbar'],
  ])('hash "%s" shows the %s screen', async (hash, screen) => {
    const page = await renderAt(hash);
    const shown = page.querySelectorAll('[data-screen]');
    expect(shown).toHaveLength(1);
    expect(shown[0].getAttribute('data-screen')).toBe(screen);
    // The application component renders once and says so (the screens' services log lines of
    // their own).
    expect(info.mock.calls.filter((call) => call[1] === '【App】start...')).toEqual([['【Quenda-info】', '【App】start...']]);
  });

  it.each(['#/nope', '#/toolbar/extra', '#/settings'])('hash "%s" renders nothing', async (hash) => {
    const page = await renderAt(hash);
    expect(page.innerHTML).toBe('');
  });
});
