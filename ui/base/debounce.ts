// A trailing-edge debounce for plain modules: the action runs once, `wait` milliseconds after
// the last call, with the arguments of that last call. `cancel` drops a pending run.
export interface Debounced<A extends unknown[]> {
  (...args: A): void;
  cancel(): void;
}

export function debounce<A extends unknown[]>(action: (...args: A) => void, wait: number): Debounced<A> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const debounced = (...args: A) => {
    if (timer !== undefined) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = undefined;
      action(...args);
    }, wait);
  };
  debounced.cancel = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  return debounced;
}

// A leading-edge debounce: a call runs at once unless the previous call came less than `wait`
// milliseconds before it, in which case it is dropped (a steady stream of calls thus runs only
// its first until it pauses); no trailing call is ever made.
export function leadingDebounce<A extends unknown[]>(action: (...args: A) => void, wait: number): (...args: A) => void {
  let previous = Number.NEGATIVE_INFINITY;
  return (...args: A) => {
    const now = Date.now();
    const quiet = now - previous >= wait;
    previous = now;
    if (quiet) action(...args);
  };
}
