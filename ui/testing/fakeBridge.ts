// For tests of the page library: a stand-in for window.__QUENDA__ whose plug-ins are plain
// functions, and a record of every call the page made. `createFakeBridge` makes one without
// installing it (a browser test answers a real page's calls with it from Node);
// `installFakeBridge` puts it into this page.
import type { EventHandler, InvokeArgs, ListenOptions, QuendaBridge, UnlistenFn } from '../platform/core';

export type FakeCommand = (args: Record<string, unknown>) => unknown;

export interface FakeBridge {
  // The object a page calls as window.__QUENDA__.
  bridge: QuendaBridge;
  calls: { command: string; args: Record<string, unknown> }[];
  // Adds or replaces the answer of a command; a thrown value becomes the rejection.
  on(command: string, answer: FakeCommand): void;
  // Delivers an event to the listeners, as the native side would.
  emit(event: string, payload: unknown, target?: string): void;
  remove(): void;
}

export function createFakeBridge(): FakeBridge {
  const commands = new Map<string, FakeCommand>();
  const listeners = new Set<{ event: string; target: string | null; handler: EventHandler<unknown> }>();
  const calls: FakeBridge['calls'] = [];
  let nextId = 1;

  const bridge: QuendaBridge = {
    async invoke(command: string, args?: InvokeArgs) {
      // What crosses the bridge is JSON text: the fake sees what the native side would see.
      const sent = JSON.parse(JSON.stringify(args ?? {})) as Record<string, unknown>;
      calls.push({ command, args: sent });
      const answer = commands.get(command);
      if (!answer) throw `Command ${command} not found`;
      return JSON.parse(JSON.stringify((await answer(sent)) ?? null));
    },
    async listen(event: string, handler: EventHandler<unknown>, options?: ListenOptions): Promise<UnlistenFn> {
      const target = options?.target === undefined ? null : typeof options.target === 'string' ? options.target : options.target.label;
      const entry = { event, target, handler };
      listeners.add(entry);
      return () => listeners.delete(entry);
    },
  };
  return {
    bridge,
    calls,
    on(command, answer) {
      commands.set(command, answer);
    },
    emit(event, payload, target) {
      for (const listener of Array.from(listeners)) {
        if (listener.event !== event) continue;
        if (target !== undefined && listener.target !== null && listener.target !== target) continue;
        listener.handler({ event, id: nextId++, payload });
      }
    },
    remove() {
      if (typeof window !== 'undefined' && window.__QUENDA__ === bridge) delete window.__QUENDA__;
    },
  };
}

export function installFakeBridge(): FakeBridge {
  const fake = createFakeBridge();
  window.__QUENDA__ = fake.bridge;
  return fake;
}
