// The window launcher and the helpers that come with it, for the pages that open, find or hand
// off webapp windows.
export { openWebappWindow, accountMultiKey, type OpenWebappOptions } from './openWebappWindow';
export { findWindowByLabel } from '../windows/windowLookup';
export { openInSystemBrowser } from './systemBrowser';
export { useGoos, osTypeCache, askOsType, type Goos } from '../windows/osType';
export { isUrlReachable, reachabilityTimeoutMs } from './reachability';
export {
  deviceSizePresets,
  userAgentPresets,
  findDeviceSizePreset,
  findUserAgentPreset,
  customSizeKey,
  customUserAgentKey,
  defaultSizeKey,
  defaultUserAgentKey,
  type DeviceSizePreset,
  type UserAgentPreset,
} from '../data/presets';
export { windowOpenArgs, windowSize, windowUserAgent, windowOpacity, type WebviewArgs, type WindowOpenArgs } from './windowOpenArgs';
export { navigateContent, runInContent, contentUrl } from './contentView';
