// The shell plug-in: shows a web page or a mail address in the user's default program (the
// system browser, the mail program). Only http, https and mailto addresses are opened; any
// other text is refused with the plug-in's reason.
//
// Wire format: shell:open { path }.
import { invoke } from './core';

export async function open(address: string): Promise<void> {
  await invoke('shell:open', { path: address });
}
