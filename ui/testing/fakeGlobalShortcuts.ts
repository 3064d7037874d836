// For the interface's tests: the global-shortcut plug-in behind a fake bridge. It holds texts
// by channel the way the native plug-in does: a text that is not modifiers and one letter, or
// one held already, is refused with nothing of that call registered.
import type { FakeBridge } from './fakeBridge';

export interface FakeGlobalShortcuts {
  // What the plug-in holds: shortcut text -> channel id.
  held: Map<string, string>;
  // The user presses (and releases) the combination: reports on the channel that holds it.
  press(text: string, state?: 'Pressed' | 'Released', channel?: string): void;
  pressAndRelease(text: string, channel?: string): void;
}

const readable = /^(Alt|Option|Control|Shift|Super|Command)(\+(Alt|Option|Control|Shift|Super|Command))*\+[A-Z]$/;

export function fakeGlobalShortcuts(bridge: FakeBridge, initially: Record<string, string> = {}): FakeGlobalShortcuts {
  const held = new Map<string, string>(Object.entries(initially));
  const list = (shortcuts: unknown) => (Array.isArray(shortcuts) ? (shortcuts as string[]) : [String(shortcuts)]);
  bridge.on('global-shortcut:register', ({ shortcuts, handler }) => {
    const texts = list(shortcuts);
    for (const text of texts) {
      if (!readable.test(text)) throw `shortcut \`${text}\` is not a key`;
      if (held.has(text)) throw `shortcut \`${text}\` is already registered`;
    }
    for (const text of texts) held.set(text, String(handler));
    return null;
  });
  bridge.on('global-shortcut:unregister', ({ shortcuts }) => {
    const texts = list(shortcuts);
    for (const text of texts) if (!held.has(text)) throw `shortcut \`${text}\` is not registered`;
    for (const text of texts) held.delete(text);
    return null;
  });
  bridge.on('global-shortcut:unregister_all', () => {
    held.clear();
    return null;
  });
  bridge.on('global-shortcut:is_registered', ({ shortcut }) => held.has(String(shortcut)));

  const press = (text: string, state: 'Pressed' | 'Released' = 'Pressed', channel = held.get(text)) =>
    bridge.emit(`global-shortcut-${channel}`, { shortcut: text, id: 77, state });
  return {
    held,
    press,
    pressAndRelease(text, channel) {
      press(text, 'Pressed', channel);
      press(text, 'Released', channel);
    },
  };
}
