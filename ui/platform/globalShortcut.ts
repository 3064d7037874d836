// The global-shortcut plug-in: key combinations that reach the program whichever application
// has the focus. A shortcut text is modifiers and one key joined by "+" ("Alt+F",
// "Control+Shift+I", "CommandOrControl+Shift+K"). The shortcuts are the whole program's: any
// page may remove what another registered, and unregisterAll removes every one of them,
// the program's own developer-tools shortcut included.
//
// Wire format (global-shortcut:<operation>): register { shortcuts, handler } -> null;
// unregister { shortcuts } -> null; unregister_all {} -> null; is_registered { shortcut } ->
// boolean. `shortcuts` is one text or a list of texts; `handler` is a channel id of letters,
// digits, "-" and "_", and every press and release of a shortcut registered with it arrives as
// the event "global-shortcut-<channel id>" with the payload { shortcut, id, state }. A text that
// does not parse, or a combination that is held already (by this program or another), is
// refused with the plug-in's reason, and nothing of that call is registered.
import { invoke, listen, type UnlistenFn } from './core';

export type ShortcutState = 'Pressed' | 'Released';

export interface ShortcutEvent {
  // The text as it was registered.
  shortcut: string;
  // The same for every spelling of one combination.
  id: number;
  state: ShortcutState;
}

export type ShortcutHandler = (event: ShortcutEvent) => void;

// What this page registered, by channel id: the listener goes once all its texts are gone.
const registrations = new Map<string, { texts: Set<string>; stop: UnlistenFn }>();

let channelCount = 0;

function newChannelId(): string {
  channelCount += 1;
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}-${channelCount}`;
}

function asList(shortcuts: string | string[]): string[] {
  return Array.isArray(shortcuts) ? shortcuts : [shortcuts];
}

function toShortcutEvent(payload: unknown): ShortcutEvent | undefined {
  if (typeof payload !== 'object' || payload === null) return undefined;
  const { shortcut, id, state } = payload as Record<string, unknown>;
  if (typeof shortcut !== 'string' || typeof id !== 'number') return undefined;
  if (state !== 'Pressed' && state !== 'Released') return undefined;
  return { shortcut, id, state };
}

// Registers one shortcut or several; `handler` receives every press and release of each.
export async function register(shortcuts: string | string[], handler: ShortcutHandler): Promise<void> {
  const channel = newChannelId();
  const stop = await listen(`global-shortcut-${channel}`, (message) => {
    const event = toShortcutEvent(message.payload);
    if (event) handler(event);
  });
  try {
    await invoke('global-shortcut:register', { shortcuts, handler: channel });
  } catch (error) {
    stop();
    throw error;
  }
  registrations.set(channel, { texts: new Set(asList(shortcuts)), stop });
}

// Removes one shortcut or several; refused, removing nothing, when one of them is not held.
export async function unregister(shortcuts: string | string[]): Promise<void> {
  await invoke('global-shortcut:unregister', { shortcuts });
  const gone = asList(shortcuts);
  for (const [channel, registration] of registrations) {
    for (const text of gone) registration.texts.delete(text);
    if (registration.texts.size > 0) continue;
    registration.stop();
    registrations.delete(channel);
  }
}

// Removes every shortcut of the program.
export async function unregisterAll(): Promise<void> {
  await invoke('global-shortcut:unregister_all', {});
  for (const registration of registrations.values()) registration.stop();
  registrations.clear();
}

// Whether the program holds the combination, whoever registered it.
export function isRegistered(shortcut: string): Promise<boolean> {
  return invoke<boolean>('global-shortcut:is_registered', { shortcut });
}
