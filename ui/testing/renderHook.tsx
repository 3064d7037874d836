// Renders a hook inside a component, for tests that watch a hook's value over time.
import { act } from 'react';
import { createRoot } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface RenderedHook<T> {
  current(): T;
  renders(): number;
  unmount(): void;
}

export function renderHook<T>(hook: () => T): RenderedHook<T> {
  let value: T;
  let count = 0;
  function Probe() {
    value = hook();
    count++;
    return null;
  }
  const container = document.createElement('div');
  const root = createRoot(container);
  act(() => root.render(<Probe />));
  return {
    current: () => value,
    renders: () => count,
    unmount: () => act(() => root.unmount()),
  };
}
