// The dialog plug-in: the system's file choosers and message boxes, shown over the page's own
// window. A file or folder the user picks may be used with the file-system plug-in at once and
// for the rest of the run: a picked or named file exactly, a picked folder with what lies
// directly in it, or everything below it with `recursive`. A single folder picked with
// `remember` stays usable across restarts too (the program keeps the user's pick under that name;
// a later pick under the same name replaces it).
//
// Wire format:
//   dialog:open {title?, defaultPath?, filters?, multiple?, directory?, recursive?, remember?}
//     -> a path, a list of paths with `multiple`, or null when cancelled
//   dialog:save {title?, defaultPath?, filters?} -> a path, or null when cancelled
//   dialog:message {message, title?, kind?, okLabel?} -> null
//   dialog:ask / dialog:confirm {message, title?, kind?, okLabel?, cancelLabel?} -> boolean
// filters: [{name, extensions: ['json']}] ("*" for any file); kind: 'info' | 'warning' | 'error'.
import { invoke } from './core';

export interface DialogFilter {
  name: string;
  // File endings without the dot, matched in any letter case; '*' is any file.
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  // A folder to start in, or a file to start on.
  defaultPath?: string;
  filters?: DialogFilter[];
  multiple?: boolean;
  // Pick folders instead of files.
  directory?: boolean;
  // With `directory`: admit everything below the picked folder, not only its direct children.
  recursive?: boolean;
  // With `directory` and a single pick: keep the folder admitted at later starts under this name
  // (1 to 64 letters, digits, "-" and "_").
  remember?: string;
}

export interface SaveDialogOptions {
  title?: string;
  // A folder, a path, or only a file name to propose.
  defaultPath?: string;
  filters?: DialogFilter[];
}

export type MessageKind = 'info' | 'warning' | 'error';

export interface MessageDialogOptions {
  title?: string;
  kind?: MessageKind;
  okLabel?: string;
}

export interface ConfirmDialogOptions extends MessageDialogOptions {
  cancelLabel?: string;
}

export function open(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function open(options?: OpenDialogOptions & { multiple?: false }): Promise<string | null>;
export function open(options?: OpenDialogOptions): Promise<string | string[] | null>;
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>('dialog:open', { ...options });
}

export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>('dialog:save', { ...options });
}

// A title may be given alone in place of the options.
function messageArgs(text: string, options: ConfirmDialogOptions | string | undefined): Record<string, unknown> {
  const given = typeof options === 'string' ? { title: options } : (options ?? {});
  return { ...given, message: text };
}

export async function message(text: string, options?: MessageDialogOptions | string): Promise<void> {
  await invoke('dialog:message', messageArgs(text, options));
}

// Yes and No: true for Yes.
export function ask(text: string, options?: ConfirmDialogOptions | string): Promise<boolean> {
  return invoke<boolean>('dialog:ask', messageArgs(text, options));
}

// OK and Cancel: true for OK.
export function confirm(text: string, options?: ConfirmDialogOptions | string): Promise<boolean> {
  return invoke<boolean>('dialog:confirm', messageArgs(text, options));
}
