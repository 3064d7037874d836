// Turns a board record into the arguments of `init_remote_webview`: the size and user agent
// filled in from the presets where the record leaves them open, the opacity as a whole
// percentage, the account label trimmed. Pure, so the rules can be checked without a window.
import type { Webapp } from '../data/types';
import { defaultSizeKey, defaultUserAgentKey, findDeviceSizePreset, findUserAgentPreset } from '../data/presets';

// The record the native host reads (snake_case keys, whole logical pixels).
export interface WebviewArgs {
  label: string;
  title: string;
  url: string;
  icon: string;
  width: number;
  height: number;
  x: number;
  y: number;
  is_top: boolean;
  opacity: number;
  useragent: string;
  account_multi_label: string;
}

export interface WindowOpenArgs {
  webview: WebviewArgs;
  group: string;
  enableAccountMulti: boolean;
}

const fallbackWidth = 375;
const fallbackHeight = 667;

// A record's own width or height counts when it is a number of pixels above zero (as a number or
// as the editor's text). Anything else counts as missing, so the preset's side applies: also the
// text "null" that an earlier editor stored for an emptied field, which would otherwise leave the
// webapp unable to open.
function given(value: number | string | undefined): boolean {
  if (value === undefined || value === null || value === '') return false;
  const pixels = Number(value);
  return Number.isFinite(pixels) && pixels > 0;
}

// Width and height in whole logical pixels: the record's own where given, else the preset's,
// else a phone's. A size key that names no preset fails when the record does not give both.
export function windowSize(webapp: Webapp): { width: number; height: number } {
  const key = webapp.size ? webapp.size : defaultSizeKey;
  const preset = findDeviceSizePreset(key);
  const pick = (own: number | string | undefined, side: 'width' | 'height', fallback: number): number => {
    if (given(own)) return Math.round(Number(own));
    if (!preset) throw new Error(`no device size preset "${key}"`);
    return preset[side] ?? fallback;
  };
  return { width: pick(webapp.width, 'width', fallbackWidth), height: pick(webapp.height, 'height', fallbackHeight) };
}

// The record's own user agent when it has one, else the text of its preset ("windowsChrome" when
// it names none). The "custom" preset with no text of the record's gives the empty user agent.
export function windowUserAgent(webapp: Webapp): string {
  if (webapp.useragent) return webapp.useragent;
  const key = webapp.uaType ? webapp.uaType : defaultUserAgentKey;
  const preset = findUserAgentPreset(key);
  if (!preset) throw new Error(`no user agent preset "${key}"`);
  return preset.value;
}

// Opacity 0.1..1 as a percentage, halves rounded up; missing or zero means fully opaque.
export function windowOpacity(webapp: Webapp): number {
  const opacity = webapp.opacity ? webapp.opacity : 1;
  // 0.565 * 100 is 56.49999...: the product is cut to nine places first, so a half stays a half.
  return Math.round(Number((opacity * 100).toFixed(9)));
}

function wholeOrZero(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : 0;
}

export function windowOpenArgs(group: string, webapp: Webapp, enableAccountMulti: boolean): WindowOpenArgs {
  const { width, height } = windowSize(webapp);
  return {
    webview: {
      label: webapp.label,
      title: webapp.title,
      url: webapp.url,
      icon: webapp.icon ?? '',
      width,
      height,
      x: wholeOrZero(webapp.x),
      y: wholeOrZero(webapp.y),
      is_top: webapp.isTop ?? false,
      opacity: windowOpacity(webapp),
      useragent: windowUserAgent(webapp),
      account_multi_label: typeof webapp.accountMultiLabel === 'string' ? webapp.accountMultiLabel.trim() : '',
    },
    group,
    enableAccountMulti,
  };
}
