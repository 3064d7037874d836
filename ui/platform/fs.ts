// The file-system plug-in: files in the application's directories (and their direct children)
// and files or folders the user picked in a dialog during this run. A path is absolute, or
// relative to a base directory. Paths outside the file scope are refused ("forbidden path: ...").
//
// Wire format (fs:<operation>): {path, options: {baseDir, ...}}; bytes as Base64 text; stat
// times in milliseconds since 1970. The operations are listed with the plug-in.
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

export interface MkdirOptions extends FsOptions {
  // Also create the missing parents; an existing folder is no error.
  recursive?: boolean;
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

export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
  isSymlink: boolean;
}

export interface FileInfo {
  isFile: boolean;
  isDirectory: boolean;
  isSymlink: boolean;
  size: number;
  mtime: Date | null;
  atime: Date | null;
  readonly: boolean;
  mode: number;
}

interface WireFileInfo extends Omit<FileInfo, 'mtime' | 'atime'> {
  mtime: number | null;
  atime: number | null;
}

function options(given: object | undefined): Record<string, unknown> {
  return { ...(given ?? {}) };
}

function toFileInfo(info: WireFileInfo): FileInfo {
  return {
    ...info,
    mtime: info.mtime === null ? null : new Date(info.mtime),
    atime: info.atime === null ? null : new Date(info.atime),
  };
}

export function exists(path: string, opts?: FsOptions): Promise<boolean> {
  return invoke<boolean>('fs:exists', { path, options: options(opts) });
}

export async function mkdir(path: string, opts?: MkdirOptions): Promise<void> {
  await invoke('fs:mkdir', { path, options: options(opts) });
}

export function readDir(path: string, opts?: FsOptions): Promise<DirEntry[]> {
  return invoke<DirEntry[]>('fs:read_dir', { path, options: options(opts) });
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

// The text as UTF-8.
export async function writeTextFile(path: string, contents: string, opts?: WriteFileOptions): Promise<void> {
  await invoke('fs:write_text_file', { path, contents, options: options(opts) });
}

export async function remove(path: string, opts?: RemoveOptions): Promise<void> {
  await invoke('fs:remove', { path, options: options(opts) });
}

export async function rename(
  oldPath: string,
  newPath: string,
  opts?: { oldPathBaseDir?: BaseDirectory; newPathBaseDir?: BaseDirectory },
): Promise<void> {
  await invoke('fs:rename', { oldPath, newPath, options: options(opts) });
}

export async function copyFile(
  fromPath: string,
  toPath: string,
  opts?: { fromPathBaseDir?: BaseDirectory; toPathBaseDir?: BaseDirectory },
): Promise<void> {
  await invoke('fs:copy_file', { fromPath, toPath, options: options(opts) });
}

// Follows a symbolic link to what it names.
export async function stat(path: string, opts?: FsOptions): Promise<FileInfo> {
  return toFileInfo(await invoke<WireFileInfo>('fs:stat', { path, options: options(opts) }));
}

// Describes a symbolic link itself.
export async function lstat(path: string, opts?: FsOptions): Promise<FileInfo> {
  return toFileInfo(await invoke<WireFileInfo>('fs:lstat', { path, options: options(opts) }));
}

export async function truncate(path: string, len?: number, opts?: FsOptions): Promise<void> {
  await invoke('fs:truncate', { path, len: len ?? 0, options: options(opts) });
}
