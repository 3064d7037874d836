// The always-on-top pin. A record stored with `isTop` puts the window on top when the toolbar
// starts and whenever that field turns true; the pin flips the window and its own state, and
// stores the new state when the window has a record.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { AppsStoreOperations } from './toolbarStore';
import { getCurrentWindow } from '../platform/window';
import { saveTarget, type ToolbarWindow } from './useToolbarWindow';

export function usePin(toolbar: ToolbarWindow, store: Pick<AppsStoreOperations, 'updateWebappIsTop'>) {
  const [isPin, setIsPin] = useState(() => toolbar.webapp?.isTop === true);
  const isPinRef = useRef(isPin);
  const isTop = toolbar.webapp?.isTop === true;

  useEffect(() => {
    if (isTop) getCurrentWindow().setAlwaysOnTop(true).catch((error: unknown) => console.error(error));
  }, [isTop]);

  const handlePin = useCallback(async () => {
    const next = !isPinRef.current;
    await getCurrentWindow().setAlwaysOnTop(next);
    isPinRef.current = next;
    setIsPin(next);
    const target = saveTarget(toolbar);
    if (target) await store.updateWebappIsTop(target.groupId, target.label, next);
  }, [toolbar, store]);

  return { isPin, handlePin };
}
