// The row limits of the board, computed 120 ms after the last change of the page's inner width
// or of the tile width, so that a window resize recomputes them once. Null until the first
// computation: the board renders its groups only from then on.
//
// The width is known from the main page's start (`noteWidthKnown`), and the first computation is
// due 120 ms after that, not 120 ms after the home screen's first render: that render comes a few
// hundred milliseconds into a start, so by then the first limits are usually due already and the
// board can render its groups as soon as the record is there.
import { useEffect, useRef, useState } from 'react';
import { rowLimits, type RowLimits } from '../../theme/rowLimits';

export const rowLimitsDelay = 120;

// The width at the page's start and when it was read (the page's clock).
let widthAtStart: { width: number; at: number } | null = null;

export function noteWidthKnown(): void {
  if (widthAtStart === null) widthAtStart = { width: window.innerWidth, at: performance.now() };
}

// How long the first computation still waits: the rest of the wait from the page's start while
// the width is the one read then; a width that changed since starts the wait anew.
function firstDelay(width: number): number {
  if (widthAtStart === null || widthAtStart.width !== width) return rowLimitsDelay;
  return Math.max(0, widthAtStart.at + rowLimitsDelay - performance.now());
}

function useInnerWidth(): number {
  const [width, setWidth] = useState(() => window.innerWidth);
  useEffect(() => {
    const follow = () => setWidth(window.innerWidth);
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, []);
  return width;
}

export function useRowLimits(tileWidth: unknown): RowLimits | null {
  const width = useInnerWidth();
  const [limits, setLimits] = useState<RowLimits | null>(() => (firstDelay(width) === 0 ? rowLimits(width, tileWidth) : null));
  const firstRun = useRef(true);
  useEffect(() => {
    const first = firstRun.current;
    firstRun.current = false;
    // Computed at the first render already.
    if (first && limits !== null) return;
    const delay = first ? firstDelay(width) : rowLimitsDelay;
    const timer = window.setTimeout(() => setLimits(rowLimits(width, tileWidth)), delay);
    return () => window.clearTimeout(timer);
  }, [width, tileWidth]);
  return limits;
}
