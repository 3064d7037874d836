// The two fixed tables from which a window takes what its record leaves open: the device sizes
// (phones, tablets, smart displays) and the user agents the site is told. The order of each
// table is the order in which the webapp editor lists them.
import { i18n } from '../i18n/i18n';

export interface DeviceSizePreset {
  key: string;
  name: string;
  // Logical pixels; null for the custom size, whose record gives its own width and height.
  width: number | null;
  height: number | null;
}

export interface UserAgentPreset {
  key: string;
  name: string;
  // Empty for the custom entry: the record's own user agent is meant.
  value: string;
}

export const customSizeKey = 'CustomResponse';
export const customUserAgentKey = 'custom';
export const defaultUserAgentKey = 'windowsChrome';
// The size of a record that names none.
export const defaultSizeKey = 'NestHubMax';

// The custom entries are named in the interface language of the page's start: looked up once, at
// the first use, as a table built when the page loads would be.
let customName: string | undefined;
function customPresetName(): string {
  customName ??= i18n.t('custom');
  return customName;
}

function sizes(): DeviceSizePreset[] {
  return [
    { key: customSizeKey, name: customPresetName(), width: null, height: null },
    { key: 'iPhoneSE', name: 'iPhone SE', width: 375, height: 667 },
    { key: 'iPhoneXR', name: 'iPhone XR', width: 414, height: 896 },
    { key: 'iPhone12Pro', name: 'iPhone 12 Pro', width: 390, height: 844 },
    { key: 'iPhone14ProMax', name: 'iPhone 14 Pro Max', width: 430, height: 932 },
    { key: 'Pixel7', name: 'Pixel7', width: 412, height: 915 },
    { key: 'SamsungGalaxyS8+', name: 'Samsung Galaxy S8+', width: 360, height: 740 },
    { key: 'SamsungGalaxyS20Ultra', name: 'Samsung Galaxy S20 Ultra', width: 412, height: 915 },
    { key: 'iPadMini', name: 'iPad Mini', width: 768, height: 1024 },
    { key: 'iPadAir', name: 'iPad Air', width: 820, height: 1180 },
    { key: 'iPadPro', name: 'iPad Pro', width: 1024, height: 1366 },
    { key: 'SurfacePro7', name: 'Surface Pro7', width: 912, height: 1368 },
    { key: 'SurfaceDuo', name: 'Surface Duo', width: 540, height: 720 },
    { key: 'GalaxyZFold5', name: 'Galaxy Z Fold 5', width: 344, height: 882 },
    { key: 'AsusZenbookFold', name: 'Asus Zenbook Fold', width: 853, height: 1280 },
    { key: 'SamsungGalaxyA51/71', name: 'Samsung Galaxy A51/71', width: 412, height: 914 },
    { key: 'NestHub', name: 'Nest Hub', width: 1024, height: 600 },
    { key: 'NestHubMax', name: 'Nest Hub Max', width: 1280, height: 800 },
  ];
}

const windowsChromeAgent =
  'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/91.0.4472.124 Safari/537.36';

function userAgents(): UserAgentPreset[] {
  return [
    { key: customUserAgentKey, name: customPresetName(), value: '' },
    {
      key: 'iOSSafari',
      name: 'iOS Safari',
      value:
        'Mozilla/5.0 (iPhone; CPU iPhone OS 15_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/15.0 Mobile/15E148 Safari/604.1',
    },
    {
      key: 'macOSSafari',
      name: 'macOS Safari',
      value: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/15.0 Safari/605.1.15',
    },
    { key: 'desktopChrome', name: 'Chrome', value: windowsChromeAgent },
    {
      key: 'androidChrome',
      name: 'Android Chrome',
      value:
        'Mozilla/5.0 (Linux; Android 10; SM-A505F) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/91.0.4472.120 Mobile Safari/537.36',
    },
    { key: 'windowsChrome', name: 'Windows Chrome', value: windowsChromeAgent },
    {
      key: 'linuxChrome',
      name: 'Linux Chrome',
      value: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/91.0.4472.124 Safari/537.36',
    },
    {
      key: 'macOSEdge',
      name: 'macOS (Edge)',
      value:
        'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/91.0.4472.124 Safari/537.36 Edg/91.0.864.59',
    },
    {
      key: 'kindle',
      name: 'Kindle',
      value: 'Mozilla/5.0 (Linux; U; en-US) AppleWebKit/528.5+ (KHTML, like Gecko, Safari/528.5+) Version/4.0 Kindle/3.0 (screen 600x800; rotate)',
    },
  ];
}

let sizeTable: DeviceSizePreset[] | undefined;
let userAgentTable: UserAgentPreset[] | undefined;

// The device-size presets, in table order.
export function deviceSizePresets(): readonly DeviceSizePreset[] {
  sizeTable ??= sizes();
  return sizeTable;
}

// The user-agent presets, in table order.
export function userAgentPresets(): readonly UserAgentPreset[] {
  userAgentTable ??= userAgents();
  return userAgentTable;
}

export function findDeviceSizePreset(key: string): DeviceSizePreset | undefined {
  return deviceSizePresets().find((preset) => preset.key === key);
}

export function findUserAgentPreset(key: string): UserAgentPreset | undefined {
  return userAgentPresets().find((preset) => preset.key === key);
}
