import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '../i18n/i18n';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { installFakeWindows } from '../testing/fakeWindows';
import { installLayoutApis } from '../testing/layoutApis';
import { AppearancePanel } from './AppearancePanel';
import { wallpaperAddress } from './wallpapers';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let platform: FakePlatform;
let root: Root;
let container: HTMLElement;

beforeEach(() => {
  installLayoutApis();
  localStorage.clear();
  document.body.style.cssText = '';
  platform = installFakePlatform();
  installFakeWindows(platform.bridge).showPageIn('main');
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  platform.bridge.remove();
  vi.restoreAllMocks();
});

async function openPanel(stored: Record<string, unknown> = {}) {
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, JSON.stringify(value));
  container = document.createElement('div');
  document.body.appendChild(container);
  root = createRoot(container);
  await act(async () => root.render(<AppearancePanel />));
  // The Windows-style switch comes once the system has answered.
  await vi.waitFor(() => expect(container.querySelector('#isWinStyle')).not.toBeNull(), { timeout: 10_000 });
}

const stored = (key: string) => JSON.parse(localStorage.getItem(key) ?? 'null');
const field = (id: string) => container.querySelector<HTMLElement>(`#${id}`)!;
const click = (element: Element) => act(() => (element as HTMLElement).click());
const thumbnail = (key: number) => container.querySelector(`[data-wallpaper="${key}"]`)!;

function type(input: HTMLInputElement, text: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

// Picks an entry of a selection field by its shown text.
async function choose(id: string, text: string) {
  const select = field(id).closest('.ant-select')!;
  act(() => select.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
  const option = await vi.waitFor(() => {
    const found = Array.from(document.querySelectorAll<HTMLElement>('.ant-select-item-option')).find((item) => item.textContent === text);
    expect(found).toBeDefined();
    return found!;
  }, { timeout: 10_000 });
  await act(async () => option.click());
}

// The widget kit renders slowly in jsdom, the more so while other test files run beside.
describe('appearance panel', { timeout: 30_000 }, () => {
  it('shows the stored values when it opens', async () => {
    await openPanel({ theme: 'dark', isWinStyle: true, 'quenda-home-bg': wallpaperAddress(3), 'quenda-custom-home-bg': '#00000080', iconWidth: 120 });
    expect(field('theme').getAttribute('aria-checked')).toBe('true');
    expect(field('isWinStyle').getAttribute('aria-checked')).toBe('true');
    expect(thumbnail(3).classList.contains('chosen')).toBe(true);
    expect(container.querySelector<HTMLInputElement>('.custom-wallpaper input')!.value).toBe('#00000080');
    expect(container.querySelector('.ant-slider-handle[aria-valuenow="120"]')).not.toBeNull();
  });

  it('stores the theme, the window style, the language and the tile size at once', async () => {
    await openPanel();
    click(field('theme'));
    expect(stored('theme')).toBe('dark');
    click(field('isWinStyle'));
    expect(stored('isWinStyle')).toBe(true);
    await choose('lang', 'Deutsch');
    expect(stored('quenda-language')).toBe('de');
    expect(i18n.language).toBe('de');
    await choose('iconType', 'Groß');
    expect(stored('iconType')).toBe('large');
    const width = container.querySelectorAll<HTMLElement>('.ant-slider-handle')[2];
    act(() => width.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', keyCode: 39, bubbles: true })));
    expect(stored('iconWidth')).toBe(97);
    await act(() => i18n.changeLanguage('en'));
  });

  it('sets the wallpaper at once and the custom wallpaper, opacity and blur after the typing pauses', async () => {
    await openPanel();
    click(thumbnail(2));
    expect(stored('quenda-home-bg')).toBe(wallpaperAddress(2));
    expect(document.body.style.getPropertyValue('--bg')).toBe(`url("${wallpaperAddress(2)}"), url("/quenda-bg-2.png")`);
    expect(thumbnail(2).classList.contains('chosen')).toBe(true);

    const custom = container.querySelector<HTMLInputElement>('.custom-wallpaper input')!;
    type(custom, 'https://img.example/mi');
    type(custom, 'https://img.example/mine.jpg');
    expect(stored('quenda-custom-home-bg')).toBe('');
    await vi.waitFor(() => expect(stored('quenda-custom-home-bg')).toBe('https://img.example/mine.jpg'));
    expect(document.body.style.getPropertyValue('--custom-bg')).toBe('url("https://img.example/mine.jpg")');
    type(custom, '');
    await vi.waitFor(() => expect(stored('quenda-custom-home-bg')).toBe(''));
    expect(document.body.style.getPropertyValue('--custom-bg')).toBe('');

    const [opacity, blur] = container.querySelectorAll<HTMLElement>('.ant-slider-handle');
    act(() => opacity.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', keyCode: 37, bubbles: true })));
    act(() => blur.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', keyCode: 39, bubbles: true })));
    await vi.waitFor(() => expect(stored('quenda-home-bg-blur')).toBe(0.01));
    expect(stored('quenda-home-bg-opacity')).toBe(0.99);
    expect(document.body.style.getPropertyValue('--opacity')).toBe('0.99');
    expect(document.body.style.getPropertyValue('--blur')).toBe('blur(0.05px)');
  });

  it('stores a colour picked with transparency as "#" and eight hexadecimal digits', async () => {
    await openPanel();
    act(() => container.querySelector<HTMLElement>('.ant-color-picker-trigger')!.click());
    const hex = await vi.waitFor(() => {
      const input = document.querySelector<HTMLInputElement>('.ant-color-picker-hex-input input');
      expect(input).not.toBeNull();
      return input!;
    }, { timeout: 10_000 });
    type(hex, '000000');
    act(() => hex.dispatchEvent(new Event('blur', { bubbles: true })));
    const alpha = document.querySelector<HTMLInputElement>('.ant-color-picker-alpha-input input')!;
    type(alpha, '50');
    act(() => alpha.dispatchEvent(new Event('blur', { bubbles: true })));
    await vi.waitFor(() => expect(stored('quenda-custom-home-bg')).toBe('#00000080'));
    expect(document.body.style.getPropertyValue('--custom-bg-color')).toBe('#00000080');
    expect(container.querySelector<HTMLInputElement>('.custom-wallpaper input')!.value).toBe('#00000080');
  });
});
