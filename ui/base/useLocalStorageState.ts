// The hook through which components read and write a local-storage setting (see localState.ts
// for the rules every setting follows).
import { useCallback, useRef, useSyncExternalStore } from 'react';
import { parseLocalText, readLocalText, readLocalState, subscribeLocalState, writeLocalState } from './localState';

export type SetLocalState<T> = (value: T | ((previous: T) => T)) => void;

export function useLocalStorageState<T>(key: string, defaultValue: T): [T, SetLocalState<T>] {
  // The parsed value is kept with the text it came from, so an unchanged text gives the same
  // object on every render (and a text that is not JSON keeps giving the same default).
  const cache = useRef<{ key: string; text: string | null; value: T } | null>(null);
  const defaultRef = useRef(defaultValue);
  defaultRef.current = defaultValue;

  const subscribe = useCallback((listener: () => void) => subscribeLocalState(key, listener), [key]);

  const getSnapshot = useCallback((): T => {
    const text = readLocalText(key, defaultRef.current);
    const cached = cache.current;
    if (cached && cached.key === key && cached.text === text) return cached.value;
    const value = parseLocalText(text, defaultRef.current);
    cache.current = { key, text, value };
    return value;
  }, [key]);

  const value = useSyncExternalStore(subscribe, getSnapshot, getSnapshot);

  const setValue = useCallback<SetLocalState<T>>(
    (next) => {
      const resolved =
        typeof next === 'function' ? (next as (previous: T) => T)(readLocalState(key, defaultRef.current)) : next;
      writeLocalState(key, resolved);
    },
    [key],
  );

  return [value, setValue];
}
