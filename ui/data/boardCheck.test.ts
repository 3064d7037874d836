// The checker of board data from outside: what it takes as it is, what it mends so that every
// webapp's window can open, and what it refuses.
import { describe, expect, it } from 'vitest';
import { checkGroups, type BoardCheck } from './boardCheck';
import type { Group, Webapp } from './types';
import { webappWindowLabel } from './windowLabels';

const uuid = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

function site(label: string, extra: Record<string, unknown> = {}): Webapp {
  return { label, title: `Site ${label}`, url: `https://${label.replace(/[^a-z0-9]/gi, '') || 'x'}.example/`, ...extra };
}

function accepted(check: BoardCheck) {
  if (!check.ok) throw new Error(`refused: ${check.problem.detail}`);
  return check;
}

describe('board check', () => {
  it('takes a sound board as it is, with nothing to report', () => {
    const groups: Group[] = [
      { id: 'search', name: 'search', icon: 'search', webapps: [site('google', { url: 'https://www.google.com/search?q={{search}}' })] },
      {
        id: '5d1b6c4e-3f0a-4c8e-8b2e-1e9a7c3d2f10',
        name: 'Work',
        icon: '',
        webapps: [
          site('3f9a1c2e-7b4d-4e8f-9a0b-1c2d3e4f5a6b', { size: 'CustomResponse', width: '500', height: '256.5', opacity: 0.1, x: -1920, y: 2147483647, isTop: true, uaType: 'custom', useragent: '', accountMultiLabel: ' work mail ' }),
          site('empty-keys', { size: '', uaType: '', accountMultiLabel: 'ü'.repeat(127) }),
          site('notion', { size: 'NestHubMax', height: 477, opacity: 1, lang: 'ja' }),
        ],
      },
    ];
    const check = accepted(checkGroups(structuredClone(groups)));
    expect(check.groups).toEqual(groups);
    expect(check.changes).toEqual([]);
  });

  const leftOut: [string, Record<string, unknown>, string[]][] = [
    ['a width the emptied editor field stored as "null"', { size: 'CustomResponse', width: 'null', height: '600' }, ['width']],
    ['an empty width and a height of no digits', { size: 'CustomResponse', width: '', height: 'abc' }, ['width', 'height']],
    ['sizes that are not numbers or digits', { width: true, height: { px: 3 } }, ['width', 'height']],
    ['a negative and a too large size', { width: -5, height: 2 ** 31 }, ['width', 'height']],
    ['a position beyond every screen', { x: 1e308, y: 1.5 }, ['x', 'y']],
    ['an opacity of -1e308', { opacity: -1e308 }, ['opacity']],
    ['an opacity far above one', { opacity: 1e300 }, ['opacity']],
    ['an opacity that is text', { opacity: '0.5' }, ['opacity']],
    ['presets that do not exist', { size: 'Phone9', uaType: 'netscape' }, ['size', 'uaType']],
    ['account labels that name no directory of their own', { accountMultiLabel: ' .. ' }, ['accountMultiLabel']],
    ['an account label with a slash', { accountMultiLabel: 'work/../../x' }, ['accountMultiLabel']],
    ['an account label longer than a file name may be', { accountMultiLabel: 'ü'.repeat(128) }, ['accountMultiLabel']],
  ];

  it.each(leftOut)('leaves out %s and says so', (_name, values, fields) => {
    const check = accepted(checkGroups([{ id: 'a', name: 'A', icon: '', webapps: [site('x', values), site('y')] }]));
    const mended = check.groups[0].webapps[0];
    for (const field of fields) expect(mended).not.toHaveProperty(field);
    expect(mended.label).toBe('x');
    expect(check.changes).toEqual([{ group: 'A', title: 'Site x', fields }]);
    // What is left is sound: checked again, nothing changes.
    expect(accepted(checkGroups(check.groups)).changes).toEqual([]);
  });

  it('gives a fresh label where the window label could not be made or is made twice', () => {
    const groups: Group[] = [
      { id: 'a', name: 'A', icon: '', webapps: [site('same'), site('same'), site('b-c'), site('with space'), site(''), site('ü'), site('a/b'), site('a:b_c')] },
      { id: 'a-b', name: 'AB', icon: '', webapps: [site('c'), site('same')] },
      { id: 'bad id', name: 'Bad', icon: '', webapps: [site('k')] },
    ];
    const check = accepted(checkGroups(structuredClone(groups)));
    const labels = check.groups.map((group) => group.webapps.map((webapp) => webapp.label));
    expect(labels[0].slice(0, 1)).toEqual(['same']);
    expect(labels[0][2]).toBe('b-c');
    for (const fresh of [labels[0][1], labels[0][3], labels[0][4], labels[0][5], labels[0][6], labels[1][0]]) expect(fresh).toMatch(uuid);
    expect(labels[0][7]).toBe('a:b_c');
    // "a-b" + "c" would name the window of "a" + "b-c"; "same" in another group is its own.
    expect(labels[1][1]).toBe('same');
    expect(check.groups[2].id).toMatch(uuid);
    expect(check.groups[2].webapps[0].label).toBe('k');
    // Nothing else of the webapps changed, and every window label is now one of a kind.
    expect(check.groups.map((group) => group.webapps.map((webapp) => webapp.title))).toEqual(groups.map((group) => group.webapps.map((webapp) => webapp.title)));
    const windows = check.groups.flatMap((group) => group.webapps.map((webapp) => webappWindowLabel(group.id, webapp.label)));
    expect(new Set(windows).size).toBe(windows.length);
    expect(check.changes).toEqual([
      { group: 'A', title: 'Site same', fields: ['label'] },
      { group: 'A', title: 'Site with space', fields: ['label'] },
      { group: 'A', title: 'Site ', fields: ['label'] },
      { group: 'A', title: 'Site ü', fields: ['label'] },
      { group: 'A', title: 'Site a/b', fields: ['label'] },
      { group: 'AB', title: 'Site c', fields: ['label'] },
      { group: 'Bad', fields: ['id'] },
    ]);
  });

  it('leaves out what it cannot take when asked, as the catalogue is read', () => {
    const check = accepted(
      checkGroups(
        [
          {
            id: 'featured',
            name: 'featured',
            icon: 'featured',
            webapps: [site('deepl'), site('deepl'), site(''), site('js', { url: 'javascript:alert(1)' }), site('local', { url: 'file:///etc/passwd#localhost' }), 'no entry', site('ok', { opacity: Infinity, width: 'abc' })],
          },
          { id: 'bad group', name: 'bad', icon: 'bad', webapps: [site('z')] },
          { id: 'featured', name: 'again', icon: 'featured', webapps: [site('twice')] },
          { id: 'tool', name: 'tool', icon: 'tool' },
        ],
        { badEntries: 'drop', badNames: 'drop' },
      ),
    );
    expect(check.groups).toEqual([{ id: 'featured', name: 'featured', icon: 'featured', webapps: [site('deepl'), site('ok')] }]);
    expect(check.changes).toEqual([{ group: 'featured', title: 'Site ok', fields: ['width', 'opacity'] }]);
    expect(check.dropped).toHaveLength(8);
  });

  const refused: [string, unknown, 'notBoard' | 'badLink'][] = [
    ['no list', { groups: [] }, 'notBoard'],
    ['a group id twice', [{ id: 'a', name: 'A', icon: '', webapps: [] }, { id: 'a', name: 'B', icon: '', webapps: [] }], 'notBoard'],
    ['a webapp without a label', [{ id: 'a', name: 'A', icon: '', webapps: [{ title: 'X', url: 'https://x.example/' }] }], 'notBoard'],
    ['a webapp whose label is a number', [{ id: 'a', name: 'A', icon: '', webapps: [{ label: 7, title: 'X', url: 'https://x.example/' }] }], 'notBoard'],
    ['a javascript: link', [{ id: 'a', name: 'A', icon: '', webapps: [site('x', { url: 'javascript:alert(1)' })] }], 'badLink'],
    ['a script that is not text', [{ id: 'a', name: 'A', icon: '', webapps: [site('x', { jsScript: 1 as unknown as string })] }], 'notBoard'],
  ];

  it.each(refused)('refuses %s as a whole', (_name, value, kind) => {
    const check = checkGroups(value);
    expect(check.ok).toBe(false);
    if (!check.ok) expect(check.problem.kind).toBe(kind);
  });
});
