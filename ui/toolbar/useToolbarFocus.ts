// The toolbar's focus state, which chooses between the navigation buttons and the title. Windows
// of the search group show the buttons from the start; others ask their window once and then
// follow its focus events. Only on macOS does a window without the focus show its title again.
import { useEffect, useState } from 'react';
import { osTypeCache } from '../windows/osType';
import { getCurrentWindow } from '../platform/window';
import { isSearchWindow } from '../data/windowLabels';

export function useToolbarFocus(windowLabel: string): boolean {
  const search = isSearchWindow(windowLabel);
  const [isFocus, setIsFocus] = useState(search);
  useEffect(() => {
    if (search) return;
    const own = getCurrentWindow();
    let gone = false;
    let stop: (() => void) | undefined;
    const follow = (focused: boolean) => !gone && setIsFocus(focused || osTypeCache() !== 'macOS');
    own.isFocused().then(follow, () => undefined);
    own.onFocusChanged(({ payload }) => follow(payload)).then(
      (unlisten) => (gone ? unlisten() : (stop = unlisten)),
      () => undefined,
    );
    return () => {
      gone = true;
      stop?.();
    };
  }, [search]);
  return isFocus;
}
