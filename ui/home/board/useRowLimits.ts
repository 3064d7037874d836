// The row limits of the board, computed 120 ms after the last change of the page's inner width
// or of the tile width, so that a window resize recomputes them once. Null until the first
// computation: the board renders its groups only from then on.
import { useEffect, useState } from 'react';
import { rowLimits, type RowLimits } from '../../theme/rowLimits';

export const rowLimitsDelay = 120;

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
  const [limits, setLimits] = useState<RowLimits | null>(null);
  useEffect(() => {
    const timer = window.setTimeout(() => setLimits(rowLimits(width, tileWidth)), rowLimitsDelay);
    return () => window.clearTimeout(timer);
  }, [width, tileWidth]);
  return limits;
}
