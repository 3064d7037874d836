// The board's first frame draws only the items that fill the window: the list grows a chunk at a
// time, before anything is painted, until it reaches past the bottom of the window (or holds every
// item). The items below follow in one step right after that first frame has been painted, so the
// user sees the tiles in view sooner and the same board a moment later. Items not drawn yet are at
// the end of the list, so the flat positions of the ones drawn do not change.
import { useLayoutEffect, useRef, useState, type RefObject } from 'react';

const chunk = 24;

export function useItemsInView(total: number, listRef: RefObject<HTMLElement | null>): number {
  const [count, setCount] = useState(chunk);
  const settled = useRef(false);
  useLayoutEffect(() => {
    if (settled.current || total === 0) return;
    const list = listRef.current;
    if (count < total && list !== null && list.getBoundingClientRect().bottom <= window.innerHeight) {
      setCount(count + chunk);
      return;
    }
    settled.current = true;
    if (count >= total) return;
    // After the paint: the frame callback runs just before it, the timers just after. The second
    // timer lets the start marks' own timer of this frame go first.
    requestAnimationFrame(() => setTimeout(() => setTimeout(() => setCount(Number.POSITIVE_INFINITY), 0), 0));
  });
  return Math.min(count, total);
}
