// The OS-type cache: the first answer of `get_os_type` in this page ("Windows" from this
// program's host). Components keep their own copy, `goos`, empty until the answer has come; the
// launcher and a few actions read the cache itself at the moment they act.
import { useLayoutEffect, useRef, useState, type MutableRefObject } from 'react';
import { invoke } from '../platform/core';

let cachedOsType = '';

export function osTypeCache(): string {
  return cachedOsType;
}

// Asks the host; the answer goes into the cache. A failed call leaves the cache empty and is not
// reported.
export async function askOsType(): Promise<string> {
  try {
    const answer = await invoke<string>('get_os_type');
    if (typeof answer === 'string') cachedOsType = answer;
    return typeof answer === 'string' ? answer : '';
  } catch {
    return '';
  }
}

export interface Goos {
  goos: string;
  // The current copy, for callbacks made before the component renders again.
  goosRef: MutableRefObject<string>;
}

// A component's copy of the OS type: the cache when it is filled, else the answer of its own call
// (made before the first paint).
export function useGoos(): Goos {
  const [goos, setGoos] = useState(cachedOsType);
  const goosRef = useRef(goos);
  useLayoutEffect(() => {
    if (cachedOsType !== '') {
      goosRef.current = cachedOsType;
      setGoos(cachedOsType);
      return;
    }
    let current = true;
    void askOsType().then((answer) => {
      if (!current || answer === '') return;
      goosRef.current = answer;
      setGoos(answer);
    });
    return () => {
      current = false;
    };
  }, []);
  return { goos, goosRef };
}

// For tests: a page that has not asked yet.
export function forgetOsType(): void {
  cachedOsType = '';
}
