// Events between pages: listen to a named event, or send one to every page or to one label.
//
// Wire format: event:emit { event, payload } ; event:emit_to { target, event, payload }.
import { invoke, listen, type EventHandler, type ListenOptions, type UnlistenFn } from './core';

export type { EventHandler, ListenOptions, UnlistenFn };
export { listen };

export async function emit(event: string, payload?: unknown): Promise<void> {
  await invoke('event:emit', { event, payload: payload ?? null });
}

export async function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  await invoke('event:emit_to', { target, event, payload: payload ?? null });
}

// Listens for one event only.
export async function once<T>(event: string, handler: EventHandler<T>, options?: ListenOptions): Promise<UnlistenFn> {
  const unlisten = await listen<T>(
    event,
    (message) => {
      unlisten();
      handler(message);
    },
    options,
  );
  return unlisten;
}
