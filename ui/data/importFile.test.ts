// Every file the program writes as an export or a backup imports again as the same board: the
// records are made the way the webapp editor and the toolbar make them, with every field they
// can produce.
import { describe, expect, it } from 'vitest';
import { builtinCatalogueText } from '../builtin';
import { filterCatalogue, parseCatalogue } from './catalogue';
import type { Group } from './types';
import { presetUserAgent } from '../editors/presetOptions';
import { checkWebappForm, defaultFormValues, editedWebapp, newWebapp, type WebappFormValues } from '../editors/webappForm';
import { exportFileText } from './exportFile';
import { readImportFile } from './importFile';

const defaults = defaultFormValues('featured', presetUserAgent('windowsChrome'));

// Forms as a user leaves them at OK, with the message the editor refuses one with (null: saved).
const forms: [string, Partial<WebappFormValues>, string | null][] = [
  ['the defaults', { url: 'https://deepl.com/', title: 'DeepL' }, null],
  // An erased number field holds null: refused, where it once stored "null".
  ['a custom size whose typed width was erased', { url: 'https://c.example/', title: 'C', size: 'CustomResponse', width: null, height: '600' }, 'customResponseSize'],
  ['a custom size, user agent and icon', { url: 'https://a.example/x?y=1#z', title: 'A', size: 'CustomResponse', width: '500', height: '600', uaType: 'custom', useragent: 'MyAgent/1.0', customIcon: true, icon: 'https://img.example/a.png' }, null],
  ['a preset size whose typed width was erased', { url: 'https://b.example/', title: 'B', size: 'NestHub', width: null, height: '300' }, null],
  ['every switch, a script, an account and the lowest opacity', { url: 'http://127.0.0.1:8080/', title: ' spaced  ', opacity: 0.2, jsScript: 'console.log("hi")\n', accountMultiLabel: ' work ', defaultBrowser: true, allowNewTab: true }, null],
  ['text from far away', { url: 'https://xn--mnchen-3ya.example/', title: 'München 日本 🚀', size: 'CustomResponse', width: '1280', height: '1' }, null],
];

describe('export and import', () => {
  it('reads every board the editor and the toolbar make back as it was written', () => {
    const saved = forms.filter(([name, typed, refusal]) => {
      expect(checkWebappForm({ ...defaults, ...typed }), name).toBe(refusal);
      return refusal === null;
    });
    const webapps = saved.map(([, typed], index) => {
      const values = { ...defaults, ...typed };
      const made = newWebapp(values, `3f9a1c2e-7b4d-4e8f-9a0b-1c2d3e4f5a${String(index).padStart(2, '0')}`);
      // The toolbar pins it, moves it and sets its opacity; an edit keeps what the form does not hold.
      return editedWebapp({ ...made, isTop: true, x: -1900 + index, y: 20, opacity: 0.1, lang: 'ja' }, values);
    });
    const groups: Group[] = [
      { id: 'featured', name: 'featured', icon: 'featured', webapps },
      { id: '5d1b6c4e-3f0a-4c8e-8b2e-1e9a7c3d2f10', name: 'Work', icon: 'https://img.example/g.svg', webapps: [] },
    ];
    const text = exportFileText({ groups, runFirst: true, version: '1.0.0' });
    const read = readImportFile(text);
    expect(read).toEqual({ ok: true, groups, changes: [] });
    if (read.ok) expect(exportFileText({ groups: read.groups })).toBe(text);
  });

  it('reads the board a new installation is seeded with back unchanged, in every language', () => {
    for (const language of ['en', 'zh_CN']) {
      const seeded = filterCatalogue(parseCatalogue(builtinCatalogueText)!, language);
      expect(readImportFile(exportFileText({ groups: seeded }))).toEqual({ ok: true, groups: seeded, changes: [] });
    }
  });

  it('imports a backup that holds a custom size stored as "null", which then opens at the preset size', () => {
    const backup = `{
  "groups": [
    {
      "id": "featured",
      "name": "featured",
      "icon": "featured",
      "webapps": [
        { "label": "u1", "title": "Mail", "url": "https://mail.example/", "size": "CustomResponse", "width": "null", "height": "600" },
        { "label": "u2", "title": "Chat", "url": "https://chat.example/", "size": "CustomResponse", "width": "500", "height": "600" }
      ]
    }
  ]
}`;
    const read = readImportFile(backup);
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    expect(read.groups[0].webapps[0]).toEqual({ label: 'u1', title: 'Mail', url: 'https://mail.example/', size: 'CustomResponse', height: '600' });
    expect(read.groups[0].webapps[1].width).toBe('500');
    expect(read.changes).toEqual([{ group: 'featured', title: 'Mail', fields: ['width'] }]);
  });
});
