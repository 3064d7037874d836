import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { BaseDirectory, exists, readFile, readTextFile, remove, writeFile } from './fs';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
});
afterEach(() => fake.remove());

describe('file system', () => {
  it('sends bytes as Base64 and reads them back exactly', async () => {
    const files = new Map<string, string>();
    fake.on('fs:write_file', (a) => void files.set(a.path as string, a.data as string));
    fake.on('fs:read_file', (a) => files.get(a.path as string));
    const bytes = new Uint8Array(70000);
    for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 7) % 256;

    await writeFile('/backups/Quenda_2025-4-9_15-05-07.json', bytes);
    expect(await readFile('/backups/Quenda_2025-4-9_15-05-07.json')).toEqual(bytes);
    await writeFile('/backups/small', new Uint8Array([0, 1, 255, 254]));
    expect(files.get('/backups/small')).toBe('AAH//g==');
    await writeFile('/backups/empty', new ArrayBuffer(0));
    expect(files.get('/backups/empty')).toBe('');
  });

  it('names the path, the data and the options as the plug-in reads them', async () => {
    fake.on('fs:write_file', () => null);
    fake.on('fs:read_text_file', () => '{"groups":[]}');
    fake.on('fs:exists', () => true);
    fake.on('fs:remove', () => null);
    await writeFile('board.json', new Uint8Array([123, 125]), { baseDir: BaseDirectory.AppData, append: true });
    expect(await readTextFile('/picked/import.json')).toBe('{"groups":[]}');
    expect(await exists('board.json', { baseDir: BaseDirectory.AppData })).toBe(true);
    await remove('backups', { baseDir: BaseDirectory.AppData, recursive: true });
    expect(fake.calls).toEqual([
      { command: 'fs:write_file', args: { path: 'board.json', data: 'e30=', options: { baseDir: 'AppData', append: true } } },
      { command: 'fs:read_text_file', args: { path: '/picked/import.json', options: {} } },
      { command: 'fs:exists', args: { path: 'board.json', options: { baseDir: 'AppData' } } },
      { command: 'fs:remove', args: { path: 'backups', options: { baseDir: 'AppData', recursive: true } } },
    ]);
  });

  it('gives refusals as the plug-in wrote them', async () => {
    fake.on('fs:read_text_file', (a) => {
      throw `forbidden path: ${a.path}`;
    });
    await expect(readTextFile('/home/user/Documents/x.json')).rejects.toBe('forbidden path: /home/user/Documents/x.json');
  });
});
