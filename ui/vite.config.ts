/// <reference types="node" />
// Builds the interface into ui/dist (the CMake build passes its own --outDir), which the
// asset-table step compresses into the program. The legacy plug-in adds the module polyfills,
// the module-support probe with its fallback loader, and the no-module bundle, so the entry
// page also starts on engines without module scripts.
import legacy from '@vitejs/plugin-legacy';
import { defineConfig } from 'vitest/config';
import { builtInWallpapers } from './images/wallpaperPlugin.ts';

// The servers the interface talks to and the support address, fixed at build time. Each comes
// from the environment of the build (a test build points the servers at a local server on
// 127.0.0.1) and otherwise takes the released value.
const serverDefaults = {
  apiOrigin: ['QUENDA_API_ORIGIN', 'https://api.quenda.app'],
  downloadOrigin: ['QUENDA_DOWNLOAD_ORIGIN', 'https://download.quenda.app'],
  fallbackOrigin: ['QUENDA_FALLBACK_ORIGIN', 'https://quenda.app'],
  imageOrigin: ['QUENDA_IMAGE_ORIGIN', 'https://img.quenda.app'],
} as const;

// An origin is a scheme and a host (and a port): a path would be silently dropped or doubled
// when the interface appends its own, so anything else stops the build.
function originSetting(name: string, fallback: string): string {
  const text = process.env[name] || fallback;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    throw new Error(`${name}: "${text}" is not a URL`);
  }
  const bare = url.pathname === '/' && url.search === '' && url.hash === '' && url.username === '' && url.password === '';
  if ((url.protocol !== 'https:' && url.protocol !== 'http:') || !bare) {
    throw new Error(`${name}: "${text}" must be an http(s) origin such as https://api.example.com`);
  }
  return url.origin;
}

function buildSettings() {
  const servers = Object.fromEntries(
    Object.entries(serverDefaults).map(([field, [name, fallback]]) => [field, originSetting(name, fallback)]),
  );
  const supportEmail = process.env.QUENDA_SUPPORT_EMAIL || 'support@quenda.app';
  if (!/^[^\s@]+@[^\s@]+$/.test(supportEmail)) throw new Error(`QUENDA_SUPPORT_EMAIL: "${supportEmail}" is not an e-mail address`);
  return { ...servers, supportEmail };
}

export default defineConfig({
  base: '/',
  define: {
    __QUENDA_BUILD_SETTINGS__: JSON.stringify(buildSettings()),
  },
  plugins: [
    legacy({
      targets: ['defaults'],
      modernPolyfills: true,
    }),
    builtInWallpapers(),
  ],
  build: {
    outDir: 'dist',
    // The legacy engines, plus WebKit: on Linux the pages run in WebKitGTK, which still needs
    // prefixed properties such as -webkit-user-select.
    cssTarget: ['chrome61', 'safari14'],
    emptyOutDir: true,
    // The bundle is carried inside the program, compressed; its size only matters there.
    chunkSizeWarningLimit: 4096,
    reportCompressedSize: false,
    rolldownOptions: {
      checks: { pluginTimings: false },
      onwarn(warning, warn) {
        // Libraries mark their modules "use client" for server rendering; a client bundle
        // has no use for it.
        if (warning.code === 'MODULE_LEVEL_DIRECTIVE') return;
        warn(warning);
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    setupFiles: ['testing/settleAfterFile.ts'],
    // What a test waits for in a page comes when the machine gets to it: busy test machines
    // take seconds where a quiet one takes milliseconds.
    expect: { poll: { timeout: 5_000 } },
    // The same goes for a whole test: the suite runs beside the desktop tests, which keep
    // every core busy, so a test that takes half a second alone may take several.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
