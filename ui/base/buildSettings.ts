// Settings fixed when the interface is built (vite.config.ts reads them from the environment of
// the build): the origins of the API, download, fallback and image servers, and the support
// e-mail address.
export interface BuildSettings {
  apiOrigin: string;
  downloadOrigin: string;
  fallbackOrigin: string;
  imageOrigin: string;
  supportEmail: string;
}

declare const __QUENDA_BUILD_SETTINGS__: BuildSettings;

// One object for the page. Tests point the servers at a local server by assigning its fields
// before the first request; the interface itself never changes it.
export const buildSettings: BuildSettings = { ...__QUENDA_BUILD_SETTINGS__ };
