// The page's way to the platform: calls through the command bridge and events from the native
// side, over the bridge object that the desktop backend puts into every own page
// (window.__QUENDA__). A call is answered with one JSON value or rejected with the platform's
// error text, passed on unchanged.

export type InvokeArgs = Record<string, unknown> | unknown[] | ArrayBuffer | Uint8Array;

export interface EventMessage<T> {
  event: string;
  id: number;
  payload: T;
}

export type EventHandler<T> = (event: EventMessage<T>) => void;
export type UnlistenFn = () => void;

export interface ListenOptions {
  // Only events emitted to this window or web view label (or to everyone).
  target?: string | { label: string };
}

export interface QuendaBridge {
  invoke(command: string, args?: InvokeArgs): Promise<unknown>;
  listen(event: string, handler: EventHandler<unknown>, options?: ListenOptions): Promise<UnlistenFn>;
}

declare global {
  interface Window {
    __QUENDA__?: QuendaBridge;
  }
}

const unavailable = 'the command bridge is not available';

function bridge(): QuendaBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__QUENDA__;
}

// Calls "<plug-in>:<operation>" or one of the application's own commands.
export function invoke<T = unknown>(command: string, args: InvokeArgs = {}): Promise<T> {
  const quenda = bridge();
  if (!quenda) return Promise.reject(unavailable);
  return quenda.invoke(command, args) as Promise<T>;
}

// Listens to a named event; the promise gives the function that stops listening.
export function listen<T = unknown>(event: string, handler: EventHandler<T>, options?: ListenOptions): Promise<UnlistenFn> {
  const quenda = bridge();
  if (!quenda) return Promise.reject(unavailable);
  return quenda.listen(event, handler as EventHandler<unknown>, options);
}

// Whether the page runs inside the program (and not in a plain browser).
export function hasBridge(): boolean {
  return bridge() !== undefined;
}
