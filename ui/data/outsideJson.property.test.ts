// Property tests of the readers of JSON from outside the program: an imported export or backup,
// the downloaded catalogue, the version file and the FAQ file. Whatever text comes in, a reader
// either refuses it with a clear reason, or gives data that the board checker takes as it is,
// whose every webapp can open a window the native side accepts, and that exports and imports
// back to itself.
//
// The default run is short. QUENDA_PROPERTY_SECONDS=N runs each property for N seconds instead
// (a long search); every input such a search found a fault with is replayed below.
import fc from 'fast-check';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { deviceSizePresets, userAgentPresets } from './presets';
import { windowOpenArgs } from '../launcher/windowOpenArgs';
import { parseFaqFile, parseVersionFile } from '../settings/dataFiles';
import { exportFileText } from './exportFile';
import { readImportFile } from './importFile';
import { checkGroups, isWindowLabel } from './boardCheck';
import { parseCatalogue } from './catalogue';
import type { Group } from './types';
import { webappWindowLabel } from './windowLabels';
import { isWebLink } from './webLink';

const seconds = Number(process.env.QUENDA_PROPERTY_SECONDS ?? '0');
const long = Number.isFinite(seconds) && seconds > 0;
// A long run goes on until its time is up; a short one stops after a few hundred inputs.
const runs: fc.Parameters<unknown> = long ? { numRuns: Number.MAX_SAFE_INTEGER, interruptAfterTimeLimit: seconds * 1000, markInterruptAsFailure: false } : { numRuns: 300 };
const timeout = long ? seconds * 1000 + 60_000 : 60_000;

function property<T>(arbitrary: fc.Arbitrary<T>, predicate: (value: T) => void) {
  fc.assert(fc.property(arbitrary, predicate), runs as fc.Parameters<[T]>);
}

// Values of every JSON kind, with those the board's fields meet most: sizes as digits or not,
// numbers at the edges of what a window takes, preset keys that exist and some that do not.
const wild: fc.Arbitrary<unknown> = fc.oneof(
  fc.double(),
  fc.integer(),
  fc.constantFrom(0, -1, 0.1, 0.09, 1, 1.01, 2 ** 31 - 1, 2 ** 31, -(2 ** 31), -(2 ** 31) - 1, 1e308, -1e308, 0.4, 0.5, 255.5),
  fc.string(),
  fc.constantFrom('', 'null', '500', '256.5', '0', '0.4', '-5', '1e3', 'abc', ' 12', '.', '..', 'a/b', 'a\\b', 'a\u0000b', 'x'.repeat(300)),
  fc.constantFrom(...deviceSizePresets().map((preset) => preset.key), ...userAgentPresets().map((preset) => preset.key), 'Phone9', 'netscape'),
  fc.boolean(),
  fc.constant(null),
  fc.jsonValue({ maxDepth: 2 }),
);

const label = fc.oneof(fc.constantFrom('a', 'b-c', 'c', 'same', '', 'x y', 'ü', 'a/b:c_d', 'google'), fc.uuid(), fc.string({ maxLength: 8 }));
const groupId = fc.oneof(fc.constantFrom('search', 'featured', 'a', 'a-b', 'x y', ''), fc.uuid(), fc.string({ maxLength: 6 }));
const link = fc.oneof(
  { weight: 6, arbitrary: fc.constantFrom('https://a.example/', 'http://127.0.0.1:8080/x', 'https://www.google.com/search?q={{search}}', 'https://a.example:99999/') },
  { weight: 3, arbitrary: fc.webUrl() },
  { weight: 1, arbitrary: fc.oneof(fc.constantFrom('javascript:alert(1)', 'file:///etc/passwd#localhost', 'http://'), fc.string()) },
);

// Mostly a value of the field's own kind, now and then anything.
const mostly = (arbitrary: fc.Arbitrary<unknown>) => fc.oneof({ weight: 40, arbitrary }, { weight: 1, arbitrary: wild });
const size = fc.oneof(fc.integer(), fc.double(), fc.constantFrom('', 'null', '500', '256.5', '0', '0.4', '-5', '1e3', 'abc', ' 12', 2 ** 31, 0.4, 255.5));
const fields: Record<string, fc.Arbitrary<unknown>> = {
  size: mostly(fc.constantFrom('', 'Phone9', ...deviceSizePresets().map((preset) => preset.key))),
  width: mostly(size),
  height: mostly(size),
  opacity: mostly(fc.oneof(fc.double({ min: -2, max: 2 }), fc.constantFrom(0, 0.1, 0.09, 1, 1.01, 1e308, -1e308))),
  uaType: mostly(fc.constantFrom('', 'netscape', ...userAgentPresets().map((preset) => preset.key))),
  useragent: mostly(fc.string()),
  icon: mostly(fc.string()),
  jsScript: mostly(fc.string()),
  defaultBrowser: mostly(fc.boolean()),
  accountMultiLabel: mostly(fc.oneof(fc.constantFrom(' work ', '.', ' .. ', 'a/b', 'a\\b', 'a\u0000b', 'ü'.repeat(128)), fc.string())),
  allowNewTab: mostly(fc.boolean()),
  isTop: mostly(fc.boolean()),
  x: mostly(fc.oneof(fc.integer(), fc.double(), fc.constantFrom(2 ** 31 - 1, 2 ** 31, -(2 ** 31), 1e308))),
  y: mostly(fc.oneof(fc.integer(), fc.double())),
  lang: mostly(fc.constantFrom('zh_CN', 'ja', '')),
};

const webapp = fc.record(
  {
    label: mostly(label),
    title: mostly(fc.string()),
    url: mostly(link),
    ...fields,
  },
  { requiredKeys: ['label', 'title', 'url'] },
);

const group = fc.record(
  {
    id: mostly(groupId),
    name: mostly(fc.string({ maxLength: 6 })),
    icon: mostly(fc.string({ maxLength: 6 })),
    webapps: mostly(fc.array(webapp, { maxLength: 5 })),
  },
  { requiredKeys: ['id', 'name', 'webapps'] },
);

const groups = fc.array(group, { maxLength: 4 });

// A text the readers may meet: JSON of a board's shape, any JSON, any text, and board JSON
// cut short or with a character changed.
function texts(shape: fc.Arbitrary<unknown>): fc.Arbitrary<string> {
  const json = shape.map((value) => JSON.stringify(value));
  const damaged = fc.tuple(json, fc.nat(), fc.string({ maxLength: 2 })).map(([text, at, insert]) => {
    const cut = at % (text.length + 1);
    return text.slice(0, cut) + insert + text.slice(cut + 1);
  });
  return fc.oneof({ weight: 6, arbitrary: json }, { weight: 2, arbitrary: damaged }, { weight: 1, arbitrary: fc.json() }, { weight: 1, arbitrary: fc.string() });
}

const int32 = (value: unknown) => Number.isInteger(value) && (value as number) >= -(2 ** 31) && (value as number) <= 2 ** 31 - 1;

// The native reader of the window-open arguments, and its window-label and account checks.
function opensNatively(board: Group[]) {
  const windows = new Set<string>();
  for (const { id, webapps } of board) {
    for (const webapp of webapps) {
      expect(isWebLink(webapp.url)).toBe(true);
      const windowLabel = webappWindowLabel(id, webapp.label);
      expect(isWindowLabel(windowLabel) && webapp.label !== '').toBe(true);
      expect(windows.has(windowLabel)).toBe(false);
      windows.add(windowLabel);
      const { webview } = windowOpenArgs(id, webapp, true);
      for (const field of ['width', 'height'] as const) expect(int32(webview[field]) && webview[field] >= 1, field).toBe(true);
      for (const field of ['x', 'y'] as const) expect(int32(webview[field]), field).toBe(true);
      expect(Number.isInteger(webview.opacity) && webview.opacity >= 0 && webview.opacity <= 255).toBe(true);
      for (const field of ['label', 'title', 'url', 'icon', 'useragent', 'account_multi_label'] as const) expect(typeof webview[field]).toBe('string');
      const account = webview.account_multi_label === '' ? webview.label : webview.account_multi_label;
      expect(account !== '.' && account !== '..' && !/[/\\\0]/.test(account)).toBe(true);
    }
  }
}

// A board a reader gave: the checker takes it as it is, and it exports and imports to itself.
function sound(board: Group[], mode: 'import' | 'catalogue') {
  const options = mode === 'catalogue' ? ({ badEntries: 'drop', badNames: 'drop' } as const) : {};
  expect(checkGroups(board, options)).toEqual({ ok: true, groups: board, changes: [], dropped: [] });
  opensNatively(board);
  const text = exportFileText({ groups: board });
  expect(readImportFile(text)).toEqual({ ok: true, groups: board, changes: [] });
}

function judgeImport(text: string) {
  const read = readImportFile(text);
  if (!read.ok) {
    expect(['notJson', 'notBoard', 'badLink']).toContain(read.problem.kind);
    expect(read.problem.detail).not.toBe('');
    return;
  }
  sound(read.groups, 'import');
}

function judgeCatalogue(text: string) {
  const catalogue = parseCatalogue(text);
  if (catalogue !== null) sound(catalogue, 'catalogue');
}

// A version or FAQ file read is plain JSON data: written out and read again it is the same.
function judgeDataFile<T>(parse: (text: string) => T | null, text: string) {
  const file = parse(text);
  if (file !== null) expect(parse(JSON.stringify(file))).toEqual(file);
}

// Lists of groups with which a search or a user found a fault, replayed on every run as an
// import and as a catalogue.
const findings: [string, string][] = [
  ['a custom size stored as "null"', '[{"id":"a","name":"A","icon":"","webapps":[{"label":"u","title":"T","url":"https://a.example/","size":"CustomResponse","width":"null"}]}]'],
  ['a label twice in a group', '[{"id":"a","name":"A","webapps":[{"label":"u","title":"T","url":"https://a.example/"},{"label":"u","title":"T","url":"https://a.example/"}]}]'],
  ['two labels making one window label', '[{"id":"a","name":"A","webapps":[{"label":"b-c","title":"T","url":"https://a.example/"}]},{"id":"a-b","name":"B","webapps":[{"label":"c","title":"T","url":"https://a.example/"}]}]'],
  ['a position and an opacity beyond the native reader', '[{"id":"a","name":"A","webapps":[{"label":"u","title":"T","url":"https://a.example/","x":1e308,"opacity":-1e308,"width":""}]}]'],
  ['a size preset that does not exist', '[{"id":"a","name":"A","webapps":[{"label":"u","title":"T","url":"https://a.example/","size":"Phone9"}]}]'],
  ['a label with a slash, which names no browsing-data directory', '[{"id":"search","name":"","webapps":[{"label":"a/b:c_d","title":"","url":"https://a.example/"}]}]'],
  ['an account label that is no directory name', '[{"id":"a","name":"A","webapps":[{"label":"u","title":"T","url":"https://a.example/","accountMultiLabel":" .. "}]}]'],
];

// Version and FAQ files with which a search found a fault: an entry's field of no use to the
// reader that holds a number too large for JSON (read as Infinity, written as null).
const dataFileFindings: [string, (text: string) => unknown, string][] = [
  ['version', parseVersionFile, '{"version":"","changes":[{"type":" ","description":{"en":" "},"title":{"en":3e1122}}]}'],
  ['FAQ', parseFaqFile, '[{"title":{"en":"Q"},"description":{"en":"A"},"extra":-3e1122}]'],
];

describe('readers of outside JSON', () => {
  beforeAll(() => {
    // The catalogue reader logs what it leaves out; thousands of inputs make no useful log.
    for (const level of ['info', 'warn', 'log', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => undefined);
  });
  afterAll(() => vi.restoreAllMocks());

  it.each(findings)('reads %s as a board every window of which opens', (_name, list) => {
    const text = `{"groups":${list}}`;
    expect(readImportFile(text).ok).toBe(true);
    judgeImport(text);
    expect(parseCatalogue(list)).not.toBeNull();
    judgeCatalogue(list);
  });

  it.each(dataFileFindings)('reads a %s file back as it was read', (_kind, parse, text) => {
    expect(parse(text)).not.toBeNull();
    judgeDataFile(parse, text);
  });

  it('an import refuses a text or gives a sound board', { timeout }, () => {
    property(texts(fc.record({ groups })), judgeImport);
  });

  it('the catalogue refuses a text or gives a sound catalogue', { timeout }, () => {
    property(texts(groups), judgeCatalogue);
  });

  describe('the version and FAQ files', () => {
    const local = fc.dictionary(fc.constantFrom('en', 'zh_CN', 'de', '__proto__', 'constructor'), mostly(fc.string()), { maxKeys: 3 });
    const entry = fc.record({ type: mostly(fc.string()), description: mostly(local), title: mostly(local), extra: wild }, { requiredKeys: [] });

    it('a version file reads back as it was read', { timeout }, () => {
      const version = fc.record({ version: mostly(fc.string()), date: mostly(fc.string()), link: wild, changes: mostly(fc.array(entry, { maxLength: 3 })) }, { requiredKeys: [] });
      property(texts(version), (text) => judgeDataFile(parseVersionFile, text));
    });

    it('a FAQ file reads back as it was read', { timeout }, () => {
      property(texts(fc.array(entry, { maxLength: 3 })), (text) => judgeDataFile(parseFaqFile, text));
    });
  });
});
