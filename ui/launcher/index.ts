// The window launcher and the helpers that come with it, for the pages that open webapp windows
// or hand a site off to the system browser.
export { openWebappWindow, accountMultiKey, type OpenWebappOptions } from './openWebappWindow';
export { openInSystemBrowser } from './systemBrowser';
export { isUrlReachable, reachabilityTimeoutMs } from './reachability';
export { windowOpenArgs, windowSize, windowUserAgent, windowOpacity, type WebviewArgs, type WindowOpenArgs } from './windowOpenArgs';
export { navigateContent, runInContent, contentUrl } from './contentView';
