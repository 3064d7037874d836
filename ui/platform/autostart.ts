// The start-at-login plug-in: whether the program starts when the user logs in. The system's
// registration is the only record of the switch.
//
// Wire format: autostart:enable {}, autostart:disable {}, autostart:is_enabled {} -> boolean.
import { invoke } from './core';

export async function enable(): Promise<void> {
  await invoke('autostart:enable', {});
}

export async function disable(): Promise<void> {
  await invoke('autostart:disable', {});
}

export function isEnabled(): Promise<boolean> {
  return invoke<boolean>('autostart:is_enabled', {});
}
