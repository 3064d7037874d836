// The path service: the application's directories by name, and path arithmetic done the way the
// program does it.
//
// Wire format: path:resolve_directory { directory, path? } ; path:join { paths } ;
// path:normalize / extname { path } ; path:basename { path, ext? }.
import { invoke } from './core';

export type BaseDirectory =
  | 'AppConfig'
  | 'AppData'
  | 'AppLocalData'
  | 'AppCache'
  | 'AppLog'
  | 'Resource'
  | 'Home'
  | 'Temp'
  | 'Desktop'
  | 'Document'
  | 'Download';

// The absolute path of a named directory, or of a relative path inside it.
export function resolveDirectory(directory: BaseDirectory, path?: string): Promise<string> {
  return invoke<string>('path:resolve_directory', path === undefined ? { directory } : { directory, path });
}

export function resolveResource(path: string): Promise<string> {
  return resolveDirectory('Resource', path);
}

export function join(...paths: string[]): Promise<string> {
  return invoke<string>('path:join', { paths });
}

export function normalize(path: string): Promise<string> {
  return invoke<string>('path:normalize', { path });
}

export function basename(path: string, ext?: string): Promise<string> {
  return invoke<string>('path:basename', ext === undefined ? { path } : { path, ext });
}

export function extname(path: string): Promise<string> {
  return invoke<string>('path:extname', { path });
}
