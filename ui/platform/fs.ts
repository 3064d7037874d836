// The file-system plug-in: files in the application's directories (and their direct children)
// and files or folders the user picked in a dialog during this run. A path is absolute, or
// relative to a base directory. Paths outside the file scope are refused ("forbidden path: ...").
//
// Wire format (fs:<operation>): {path, options: {baseDir, ...}}; bytes as Base64 text.
// The operations are listed with the plug-in.
import { base64ToBytes, bytesToBase64 } from './bytes';
import { invoke } from './core';

export enum BaseDirectory {
  AppConfig = 'AppConfig',
  AppData = 'AppData',
  AppLocalData = 'AppLocalData',
  AppCache = 'AppCache',
  AppLog = 'AppLog',
}

export interface FsOptions {
  baseDir?: BaseDirectory;
}

export interface RemoveOptions extends FsOptions {
  // Also a folder with everything in it.
  recursive?: boolean;
}

export interface WriteFileOptions extends FsOptions {
  append?: boolean;
  // Create the file when it is missing (default true).
  create?: boolean;
  // Fail when the file exists.
  createNew?: boolean;
}

function options(given: object | undefined): Record<string, unknown> {
  return { ...(given ?? {}) };
}

export function exists(path: string, opts?: FsOptions): Promise<boolean> {
  return invoke<boolean>('fs:exists', { path, options: options(opts) });
}

export async function readFile(path: string, opts?: FsOptions): Promise<Uint8Array> {
  return base64ToBytes(await invoke<string>('fs:read_file', { path, options: options(opts) }));
}

// The file as UTF-8 text (a byte-order mark dropped, ill-formed bytes as U+FFFD).
export function readTextFile(path: string, opts?: FsOptions): Promise<string> {
  return invoke<string>('fs:read_text_file', { path, options: options(opts) });
}

export async function writeFile(path: string, data: Uint8Array | ArrayBuffer, opts?: WriteFileOptions): Promise<void> {
  const bytes = data instanceof Uint8Array ? data : new Uint8Array(data);
  await invoke('fs:write_file', { path, data: bytesToBase64(bytes), options: options(opts) });
}

export async function remove(path: string, opts?: RemoveOptions): Promise<void> {
  await invoke('fs:remove', { path, options: options(opts) });
}
