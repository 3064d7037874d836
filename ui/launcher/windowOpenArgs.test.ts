import { describe, expect, it } from 'vitest';
import type { Webapp } from '../data/types';
import { deviceSizePresets, userAgentPresets } from '../data/presets';
import { windowOpenArgs, windowOpacity, windowSize, windowUserAgent } from './windowOpenArgs';

const site = (fields: Partial<Webapp>): Webapp => ({ label: 'game', title: 'Game', url: 'https://game.example/', ...fields });

describe('presets', () => {
  it('lists the device sizes in table order, the custom size without its own width and height', () => {
    expect(deviceSizePresets().map((p) => [p.key, p.name, p.width, p.height])).toEqual([
      ['CustomResponse', 'Custom', null, null],
      ['iPhoneSE', 'iPhone SE', 375, 667],
      ['iPhoneXR', 'iPhone XR', 414, 896],
      ['iPhone12Pro', 'iPhone 12 Pro', 390, 844],
      ['iPhone14ProMax', 'iPhone 14 Pro Max', 430, 932],
      ['Pixel7', 'Pixel7', 412, 915],
      ['SamsungGalaxyS8+', 'Samsung Galaxy S8+', 360, 740],
      ['SamsungGalaxyS20Ultra', 'Samsung Galaxy S20 Ultra', 412, 915],
      ['iPadMini', 'iPad Mini', 768, 1024],
      ['iPadAir', 'iPad Air', 820, 1180],
      ['iPadPro', 'iPad Pro', 1024, 1366],
      ['SurfacePro7', 'Surface Pro7', 912, 1368],
      ['SurfaceDuo', 'Surface Duo', 540, 720],
      ['GalaxyZFold5', 'Galaxy Z Fold 5', 344, 882],
      ['AsusZenbookFold', 'Asus Zenbook Fold', 853, 1280],
      ['SamsungGalaxyA51/71', 'Samsung Galaxy A51/71', 412, 914],
      ['NestHub', 'Nest Hub', 1024, 600],
      ['NestHubMax', 'Nest Hub Max', 1280, 800],
    ]);
  });

  it('lists the user agents in table order, Chrome and Windows Chrome with one text', () => {
    const agents = userAgentPresets();
    expect(agents.map((p) => [p.key, p.name])).toEqual([
      ['custom', 'Custom'],
      ['iOSSafari', 'iOS Safari'],
      ['macOSSafari', 'macOS Safari'],
      ['desktopChrome', 'Chrome'],
      ['androidChrome', 'Android Chrome'],
      ['windowsChrome', 'Windows Chrome'],
      ['linuxChrome', 'Linux Chrome'],
      ['macOSEdge', 'macOS (Edge)'],
      ['kindle', 'Kindle'],
    ]);
    const text = (key: string) => agents.find((p) => p.key === key)!.value;
    expect(text('custom')).toBe('');
    expect(text('desktopChrome')).toBe(text('windowsChrome'));
    expect(text('windowsChrome')).toBe(
      'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/91.0.4472.124 Safari/537.36',
    );
    expect(text('iOSSafari')).toBe(
      'Mozilla/5.0 (iPhone; CPU iPhone OS 15_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/15.0 Mobile/15E148 Safari/604.1',
    );
    expect(text('kindle')).toBe(
      'Mozilla/5.0 (Linux; U; en-US) AppleWebKit/528.5+ (KHTML, like Gecko, Safari/528.5+) Version/4.0 Kindle/3.0 (screen 600x800; rotate)',
    );
    expect(text('macOSEdge')).toContain(' Edg/91.0.864.59');
  });
});

describe('window size', () => {
  it.each<[string, Partial<Webapp>, [number, number]]>([
    ['preset height replaced by the record', { size: 'NestHubMax', height: 477 }, [1280, 477]],
    ['custom size without width and height', { size: 'CustomResponse' }, [375, 667]],
    ['custom size with its own', { size: 'CustomResponse', width: 500, height: 256 }, [500, 256]],
    ['numbers given as editor text', { size: 'CustomResponse', width: '400', height: '300' }, [400, 300]],
    ['zero and empty count as missing', { size: 'iPadMini', width: 0, height: '' }, [768, 1024]],
    ['a side an earlier editor stored as "null" counts as missing', { size: 'CustomResponse', width: 'null', height: 600 }, [375, 600]],
    ['a side that is no number counts as missing', { size: 'iPadMini', width: 'abc', height: -5 }, [768, 1024]],
    ['fractions rounded to whole pixels', { size: 'CustomResponse', width: 400.6, height: '299.4' }, [401, 299]],
    ['no size names the default preset', {}, [1280, 800]],
    ['an unknown preset with both sides given', { size: 'Gone', width: 300, height: 200 }, [300, 200]],
  ])('%s', (_case, fields, [width, height]) => {
    expect(windowSize(site(fields))).toEqual({ width, height });
  });

  it('fails for a preset that does not exist when the record lacks a side', () => {
    expect(() => windowSize(site({ size: 'Gone', width: 300 }))).toThrow(/Gone/);
  });
});

describe('user agent', () => {
  it.each<[string, Partial<Webapp>, string]>([
    ['custom preset with no text of its own', { uaType: 'custom', useragent: '' }, ''],
    ['no preset and no text', { uaType: '', useragent: '' }, userAgentPresets()[5].value],
    ['the preset text', { uaType: 'kindle' }, userAgentPresets()[8].value],
    ['the record text before any preset', { uaType: 'iOSSafari', useragent: 'MyAgent/1' }, 'MyAgent/1'],
  ])('%s', (_case, fields, expected) => {
    expect(windowUserAgent(site(fields))).toBe(expected);
  });

  it('fails for a preset that does not exist when the record has no text', () => {
    expect(() => windowUserAgent(site({ uaType: 'netscape' }))).toThrow(/netscape/);
  });
});

describe('window-open arguments', () => {
  it.each<[number | undefined, number]>([
    [0.57, 57],
    [0.565, 57],
    [0.1, 10],
    [1, 100],
    [undefined, 100],
    [0, 100],
  ])('opacity %s is sent as %s', (opacity, sent) => {
    expect(windowOpacity(site({ opacity }))).toBe(sent);
  });

  it.each<[unknown, string]>([
    ['  work  ', 'work'],
    ['   ', ''],
    [undefined, ''],
  ])('account label %j is sent as %j', (accountMultiLabel, sent) => {
    expect(windowOpenArgs('g', site({ accountMultiLabel: accountMultiLabel as string }), true).webview.account_multi_label).toBe(sent);
  });

  it('fills every field of the host record and takes the group and switch as given', () => {
    const record = site({ size: 'iPhoneSE', isTop: true, x: 120, y: 80, icon: 'https://i/x.png', opacity: 0.5, jsScript: 'x' });
    expect(windowOpenArgs('f4d1', record, false)).toEqual({
      webview: {
        label: 'game',
        title: 'Game',
        url: 'https://game.example/',
        icon: 'https://i/x.png',
        width: 375,
        height: 667,
        x: 120,
        y: 80,
        is_top: true,
        opacity: 50,
        useragent: userAgentPresets()[5].value,
        account_multi_label: '',
      },
      group: 'f4d1',
      enableAccountMulti: false,
    });
    const bare = windowOpenArgs('g', site({}), true).webview;
    expect([bare.icon, bare.x, bare.y, bare.is_top]).toEqual(['', 0, 0, false]);
  });
});
