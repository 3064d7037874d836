// The clipboard plug-in: the system clipboard, for the application's own pages (remote sites
// cannot reach it). Each write replaces what the clipboard held. The interface only writes text
// and clears it, so only those two operations have wrappers here.
//
// Wire format: clipboard:write_text {text}, clipboard:clear {} -> null
import { invoke } from './core';

export async function writeText(text: string): Promise<void> {
  await invoke('clipboard:write_text', { text });
}

export async function clear(): Promise<void> {
  await invoke('clipboard:clear', {});
}
