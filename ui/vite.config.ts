// Builds the interface into ui/dist (the CMake build passes its own --outDir), which the
// asset-table step compresses into the program. The legacy plug-in adds the module polyfills,
// the module-support probe with its fallback loader, and the no-module bundle, so the entry
// page also starts on engines without module scripts.
import legacy from '@vitejs/plugin-legacy';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  base: '/',
  plugins: [
    legacy({
      targets: ['defaults'],
      modernPolyfills: true,
    }),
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
  },
});
