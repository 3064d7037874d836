// Builds launcher_probe.ts into one classic script (the tests hand it to the page as a script
// body). Run from the interface's folder, whose packages it uses:
//   npx vite build --config <this file> --outDir <folder>
// The file imports nothing, so it needs no packages of its own to load.
import { fileURLToPath } from 'node:url';

const entry = fileURLToPath(new URL('./launcher_probe.ts', import.meta.url));

export default {
  logLevel: 'warn',
  define: {
    'process.env.NODE_ENV': JSON.stringify('production'),
    __QUENDA_BUILD_SETTINGS__: JSON.stringify({
      apiOrigin: 'http://127.0.0.1:9',
      downloadOrigin: 'http://127.0.0.1:9',
      fallbackOrigin: 'http://127.0.0.1:9',
      imageOrigin: 'http://127.0.0.1:9',
      supportEmail: 'support@example.invalid',
    }),
  },
  publicDir: false,
  build: {
    emptyOutDir: true,
    reportCompressedSize: false,
    lib: { entry, formats: ['iife'], name: 'quendaLauncherProbe', fileName: () => 'launcher_probe.js' },
    rolldownOptions: {
      checks: { pluginTimings: false },
      onwarn(warning, warn) {
        // Libraries mark their modules "use client" for server rendering.
        if (warning.code === 'MODULE_LEVEL_DIRECTIVE') return;
        warn(warning);
      },
    },
  },
};
