// Start-up is timed to what the user waits for, the board's tiles on screen, not to the load of
// the page: the page's performance timeline gets the mark "quenda-board-painted" once, in the
// first task after the first frame with tiles has been painted. Nothing in the page reads it.
import { useLayoutEffect } from 'react';

export const boardPaintedMark = 'quenda-board-painted';

let marked = false;

export function useBoardPaintMark(hasTiles: boolean): void {
  useLayoutEffect(() => {
    if (!hasTiles || marked) return;
    marked = true;
    // Asked before the browser paints this commit: the frame callback runs just before that
    // paint, the timer just after it.
    requestAnimationFrame(() => setTimeout(() => performance.mark(boardPaintedMark), 0));
  }, [hasTiles]);
}
