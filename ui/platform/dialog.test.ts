import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { ask, confirm, message, open, save } from './dialog';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
});
afterEach(() => fake.remove());

describe('dialog', () => {
  it('sends the options of open and save under the keys the plug-in reads, and gives its answer', async () => {
    const answers: unknown[] = [['/home/me/a.json', '/home/me/b.json'], '/home/me/Backups', null, '/home/me/Documents/Quenda_1.json'];
    fake.on('dialog:open', () => answers.shift());
    fake.on('dialog:save', () => answers.shift());

    const files: string[] | null = await open({ multiple: true, filters: [{ name: 'JSON', extensions: ['json'] }] });
    expect(files).toEqual(['/home/me/a.json', '/home/me/b.json']);
    const folder: string | null = await open({ directory: true, recursive: true, title: 'Backup folder' });
    expect(folder).toBe('/home/me/Backups');
    expect(await open()).toBeNull();
    expect(await save({ defaultPath: 'Quenda_1.json', filters: [{ name: 'Quenda_1.json', extensions: ['json'] }] })).toBe(
      '/home/me/Documents/Quenda_1.json',
    );

    expect(fake.calls).toEqual([
      { command: 'dialog:open', args: { multiple: true, filters: [{ name: 'JSON', extensions: ['json'] }] } },
      { command: 'dialog:open', args: { directory: true, recursive: true, title: 'Backup folder' } },
      { command: 'dialog:open', args: {} },
      {
        command: 'dialog:save',
        args: { defaultPath: 'Quenda_1.json', filters: [{ name: 'Quenda_1.json', extensions: ['json'] }] },
      },
    ]);
  });

  it('puts the text of message, ask and confirm under message and takes a bare title', async () => {
    fake.on('dialog:message', () => null);
    fake.on('dialog:ask', () => true);
    fake.on('dialog:confirm', () => false);

    await expect(message('Exported', 'Quenda')).resolves.toBeUndefined();
    expect(await ask('Keep the old board?', { okLabel: 'Keep', cancelLabel: 'Drop', kind: 'warning' })).toBe(true);
    expect(await confirm('Delete this group?', { title: 'deleteGroup', kind: 'error' })).toBe(false);
    expect(fake.calls.map((call) => call.args)).toEqual([
      { title: 'Quenda', message: 'Exported' },
      { okLabel: 'Keep', cancelLabel: 'Drop', kind: 'warning', message: 'Keep the old board?' },
      { title: 'deleteGroup', kind: 'error', message: 'Delete this group?' },
    ]);
  });

  it("passes the plug-in's refusal on unchanged", async () => {
    fake.on('dialog:open', () => {
      throw 'invalid args `multiple` for command `dialog:open`: invalid type: string "yes", expected a boolean';
    });
    await expect(open({ multiple: 'yes' as unknown as boolean })).rejects.toBe(
      'invalid args `multiple` for command `dialog:open`: invalid type: string "yes", expected a boolean',
    );
  });
});
