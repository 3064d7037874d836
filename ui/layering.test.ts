// @vitest-environment node
// The interface's folders stand in floors: a folder imports only itself and the folders below it,
// so a change to one room never has to reach up into another and a newcomer can read the
// interface from the ground up. Folders of one floor do not import each other. Tests, fixtures
// and the test kit (testing/) may import anything; only the product's sources are checked.
/// <reference types="node" />
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { describe, expect, it } from 'vitest';

const uiRoot = __dirname;

// Each floor's folders, the ground floor first.
const floors: string[][] = [
  ['platform', 'builtin', 'images'],
  ['base'],
  ['i18n'],
  ['data'],
  ['windows'],
  ['launcher'],
  ['edgeHiding'],
  ['shortcuts'],
  ['updates'],
  ['backup'],
  ['tray'],
  ['chrome', 'theme'],
  ['editors', 'settings', 'toolbar'],
  ['home'],
  ['shell'],
];

// Imports that point up or sideways on purpose, as "from -> to" folder pairs, each with the
// reason it stays; an edge that is gone must leave the list too. None does today.
const allowedEdges: Record<string, string> = {};

const floorOf = new Map(floors.flatMap((folders, floor) => folders.map((folder) => [folder, floor] as const)));

const isTestSource = (name: string) => /\.(test|fixture)\.tsx?$/.test(name) || name.startsWith(`testing${sep}`);

function productSources(folder: string): string[] {
  const found: string[] = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) {
      if (entry.name !== 'node_modules' && entry.name !== 'dist' && !entry.name.startsWith('.')) found.push(...productSources(path));
    } else if (/\.(ts|tsx|mts)$/.test(entry.name) && !entry.name.endsWith('.d.ts')) {
      const name = relative(uiRoot, path);
      if (name.includes(sep) && !isTestSource(name)) found.push(name);
    }
  }
  return found;
}

// The relative specifiers of a file's static imports and re-exports, type-only ones included:
// a type names the room it comes from as much as a value does.
function relativeImports(file: string): string[] {
  const text = readFileSync(join(uiRoot, file), 'utf8');
  const found: string[] = [];
  for (const match of text.matchAll(/^\s*(?:import|export)\s+(?:type\s+)?(?:[^'";]*?\s+from\s+)?'(\.[^']*)'/gm)) {
    found.push(match[1]);
  }
  return found;
}

const topFolder = (name: string) => name.split(sep)[0];

// Every import between two different top folders, as "from -> to" with the files that make it.
function folderEdges(): Map<string, string[]> {
  const edges = new Map<string, string[]>();
  for (const file of productSources(uiRoot)) {
    for (const specifier of relativeImports(file)) {
      const target = relative(uiRoot, resolve(uiRoot, dirname(file), specifier));
      const from = topFolder(file);
      const to = topFolder(target);
      if (from === to) continue;
      const edge = `${from} -> ${to}`;
      edges.set(edge, [...(edges.get(edge) ?? []), `${file} imports ${specifier}`]);
    }
  }
  return edges;
}

describe('floors of the interface', () => {
  const edges = folderEdges();

  it('every folder with product sources stands on a floor', () => {
    const folders = new Set(productSources(uiRoot).map(topFolder));
    expect([...folders].filter((folder) => !floorOf.has(folder)).sort()).toEqual([]);
  });

  it('each folder imports only folders below it, apart from the listed edges', () => {
    const upward: string[] = [];
    for (const [edge, files] of edges) {
      const [from, to] = edge.split(' -> ');
      const below = floorOf.has(to) && floorOf.has(from) && floorOf.get(to)! < floorOf.get(from)!;
      if (!below && !(edge in allowedEdges)) upward.push(`${edge} (${files.join('; ')})`);
    }
    expect(upward.sort()).toEqual([]);
  });

  it('the list of allowed edges holds only edges that still point up', () => {
    const stale = Object.keys(allowedEdges).filter((edge) => {
      const [from, to] = edge.split(' -> ');
      return !edges.has(edge) || floorOf.get(to)! < floorOf.get(from)!;
    });
    expect(stale).toEqual([]);
  });
});
