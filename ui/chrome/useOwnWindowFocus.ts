// Whether the window that holds the page has the focus: true at the start, then as the window's
// focus and blur events say.
import { useEffect, useState } from 'react';
import { getCurrentWindow } from '../platform/window';

export function useOwnWindowFocus(): boolean {
  const [focused, setFocused] = useState(true);
  useEffect(() => {
    let stop: (() => void) | undefined;
    let gone = false;
    getCurrentWindow()
      .onFocusChanged(({ payload }) => setFocused(payload))
      .then(
        (unlisten) => (gone ? unlisten() : (stop = unlisten)),
        () => undefined,
      );
    return () => {
      gone = true;
      stop?.();
    };
  }, []);
  return focused;
}
