import { afterEach, describe, expect, it, vi } from 'vitest';
import { loadLookup } from './toolbarTexts';

afterEach(() => vi.restoreAllMocks());

// The toolbar's own lookup gives the texts of the interface's tables, loading only what it needs.
describe('toolbar texts', () => {
  it.each([
    ['fr', 'en-US', 'Seconde'],
    ['zh_HK', 'en-US', '秒'],
    ['ru', 'zh-CN', 'Секунда'],
    // A code without a table: the system default language's.
    ['xx', 'de-DE', 'Second'],
    ['xx', 'zh-TW', '秒'],
    ['../locales/en', 'ja-JP', 'Second'],
  ])('%s on a %s system shows "second" as %j', async (code, system, text) => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue(system);
    const lookup = await loadLookup(code);
    expect(lookup('second')).toBe(text);
  });
});
