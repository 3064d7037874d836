// The home screen's hot keys, heard on the page body: Ctrl+K puts the focus into the search field
// (from any other field too), Ctrl+, toggles the settings sheet, Ctrl+N opens the webapp editor
// for a new webapp. Command takes the place of Control on macOS. The key's own action is left
// alone.
import { useEffect, useRef } from 'react';
import { isPageHotKey } from './hotKeys';

export interface PageHotKeyActions {
  focusSearch(): void;
  toggleSettings?(): void;
  addWebsite?(): void;
}

export function usePageHotKeys(actions: PageHotKeyActions, macOS: boolean): void {
  const latest = useRef({ actions, macOS });
  latest.current = { actions, macOS };

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { actions: current, macOS: mac } = latest.current;
      if (isPageHotKey(event, 'KeyK', mac)) current.focusSearch();
      else if (isPageHotKey(event, 'Comma', mac)) current.toggleSettings?.();
      else if (isPageHotKey(event, 'KeyN', mac)) current.addWebsite?.();
    };
    document.body.addEventListener('keydown', onKeyDown);
    return () => document.body.removeEventListener('keydown', onKeyDown);
  }, []);
}
