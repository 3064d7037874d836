// The window record reader: the `Webapp` mirrored in local storage under a window label. The
// toolbar page of a webapp window reads its own record (no key: its own window label); a tile of
// the home screen reads the record of the window it opens. The value follows every write of the
// key, from this page or another one, so a toolbar sees at once what the main page mirrors.
import { useEffect, useRef, type MutableRefObject } from 'react';
import type { Webapp } from './types';
import { currentWindowLabel } from '../platform/window';
import { useLocalStorageState, type SetLocalState } from '../base/useLocalStorageState';
import { readLocalState } from '../base/localState';

export interface WindowRecord {
  webapp: Webapp | null;
  setWebapp: SetLocalState<Webapp | null>;
  // The last record that was not null: a toolbar keeps working from it while the mirror is
  // briefly absent.
  webappRef: MutableRefObject<Webapp | null>;
}

// A text that parses to something other than an object is no record.
function asRecord(stored: unknown): Webapp | null {
  return stored !== null && typeof stored === 'object' && !Array.isArray(stored) ? (stored as Webapp) : null;
}

// The record under the label as it is now, for a reader that does not follow it.
export function readWindowRecord(label: string): Webapp | null {
  return asRecord(readLocalState<unknown>(label, null));
}

export function useWindowRecord(key?: string): WindowRecord {
  const label = key ?? currentWindowLabel();
  const [stored, setWebapp] = useLocalStorageState<Webapp | null>(label, null);
  const webapp = asRecord(stored);
  const webappRef = useRef<Webapp | null>(webapp);
  useEffect(() => {
    if (webapp) webappRef.current = webapp;
  }, [webapp]);
  return { webapp, setWebapp, webappRef };
}
