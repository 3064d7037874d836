// The four shortcut texts for the recorders: read from the store file when the panel is built
// (a missing key gets its default), and stored at once on every change.
import { useEffect, useMemo, useState } from 'react';
import { logger } from '../app/logger';
import { storeFile } from '../app/storeFile';
import { shortcutRecorders, type ShortcutSlotKey, type ShortcutTexts } from './shortcutSlots';

const defaults: Record<ShortcutSlotKey, string> = {
  bossKey: 'Alt+F',
  toggleMainWindowKey: 'Alt+H',
  toggleWebappsKey: 'Alt+W',
  onlyHiddenAllWindowKey: 'Alt+D',
};

async function getKey(key: ShortcutSlotKey): Promise<string> {
  const stored = await storeFile.get<string>(key);
  if (typeof stored === 'string') return stored;
  await storeFile.set(key, defaults[key]);
  return defaults[key];
}

export function useShortcutTexts(): ShortcutTexts {
  const [texts, setTexts] = useState<Record<ShortcutSlotKey, string>>({ ...defaults });
  useEffect(() => {
    let live = true;
    void Promise.all(shortcutRecorders.map(({ key }) => getKey(key))).then(
      (values) => {
        if (live) setTexts(Object.fromEntries(shortcutRecorders.map(({ key }, index) => [key, values[index]])) as Record<ShortcutSlotKey, string>);
      },
      (error: unknown) => logger.error('【快捷键】', error),
    );
    return () => {
      live = false;
    };
  }, []);
  return useMemo(
    () =>
      Object.fromEntries(
        shortcutRecorders.map(({ key }) => [
          key,
          {
            value: texts[key],
            set(text: string) {
              setTexts((previous) => ({ ...previous, [key]: text }));
              storeFile.set(key, text).catch((error: unknown) => logger.error('【快捷键】', key, error));
            },
          },
        ]),
      ) as ShortcutTexts,
    [texts],
  );
}
