// @vitest-environment node
// What a toolbar page evaluates: every webapp window runs one, so the modules its start reaches
// (its static imports, followed through the sources) must leave out the widget kit, the router,
// the translation instance with its nine tables, the hooks library and the board's seeding.
/// <reference types="node" />
import { existsSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const uiRoot = resolve(__dirname, '..');

// The static imports of a source file: `import ... from`, `export ... from` and bare
// `import '...'`, not type-only imports (erased) nor `import()` (loaded on demand).
function staticImports(file: string): string[] {
  const text = readFileSync(file, 'utf8');
  const found: string[] = [];
  for (const match of text.matchAll(/^\s*(import|export)\s+(type\s+)?(?:[^'";]*?\s+from\s+)?'([^']+)'/gm)) {
    if (!match[2]) found.push(match[3]);
  }
  return found;
}

function resolveSource(from: string, specifier: string): string | null {
  const base = resolve(dirname(from), specifier);
  const candidates = [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts')];
  return candidates.find((candidate) => existsSync(candidate) && statSync(candidate).isFile()) ?? null;
}

const packageOf = (specifier: string) => specifier.split('/').slice(0, specifier.startsWith('@') ? 2 : 1).join('/');

// The source files (relative to ui/) and packages that a start at `entry` reaches.
function reached(entry: string): { files: Set<string>; packages: Set<string> } {
  const files = new Set<string>();
  const packages = new Set<string>();
  const queue = [resolve(uiRoot, entry)];
  while (queue.length > 0) {
    const file = queue.pop()!;
    const name = relative(uiRoot, file);
    if (files.has(name)) continue;
    files.add(name);
    if (!/\.tsx?$/.test(file)) continue;
    for (const specifier of staticImports(file)) {
      if (!specifier.startsWith('.')) {
        packages.add(packageOf(specifier));
        continue;
      }
      const target = resolveSource(file, specifier);
      if (!target) throw new Error(`${name}: cannot resolve ${specifier}`);
      queue.push(target);
    }
  }
  return { files, packages };
}

describe('modules of a toolbar page', () => {
  it('the entry itself imports nothing but the start marks, the page-wide styles and the route check', () => {
    expect([...reached('shell/main.tsx').files].sort()).toEqual([
      'base/startMarks.ts',
      'shell/global.css',
      'shell/main.tsx',
      'shell/pageRoute.ts',
    ]);
  });

  it('the toolbar start reaches React and the toolbar, without the home screen\'s libraries', () => {
    const { files, packages } = reached('toolbar/toolbarMain.tsx');
    expect([...packages].sort()).toEqual(['react', 'react-dom']);
    expect(files).toContain('toolbar/ToolbarScreen.tsx');
    for (const heavy of ['data/catalogue.ts', 'i18n/i18n.ts', 'i18n/tables.ts', 'theme/ThemeProvider.tsx', 'shell/App.tsx', 'home/HomeRoute.tsx']) {
      expect(files, heavy).not.toContain(heavy);
    }
  });
});
