// The process plug-in: ends the program, or starts it again with the same arguments (after an
// update has been installed, the new version starts).
//
// Wire format: process:exit { code } ; process:restart {}.
import { invoke } from './core';

export async function exit(code = 0): Promise<void> {
  await invoke('process:exit', { code });
}

export async function relaunch(): Promise<void> {
  await invoke('process:restart', {});
}
