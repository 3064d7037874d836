// Keeps window "main" on top of the others while `main-is-top` says so: applied when the page
// starts (so the state survives a restart) and whenever the stored value changes.
import { useCallback, useEffect } from 'react';
import { useLocalStorageState } from '../../base/useLocalStorageState';
import { getCurrentWindow } from '../../platform/window';

export const mainIsTopKey = 'main-is-top';

export function useMainWindowPin() {
  const [stored, setStored] = useLocalStorageState<boolean | null>(mainIsTopKey, false);
  const isPin = stored === true;

  useEffect(() => {
    getCurrentWindow()
      .setAlwaysOnTop(isPin)
      .catch((error: unknown) => console.log('【置顶】', error));
  }, [isPin]);

  const handlePin = useCallback(async () => {
    const next = !isPin;
    await getCurrentWindow().setAlwaysOnTop(next);
    setStored(next);
  }, [isPin, setStored]);

  return { isPin, handlePin };
}
