// Start-up is timed to what the user waits for, the board's tiles on screen, not to the load of
// the page: the page's performance timeline gets the mark "quenda-board-painted" once, in the
// first task after the first frame with tiles has been painted ("quenda-board-rendered" marks the
// commit of that frame's tiles). Nothing in the page reads them.
import { useLayoutEffect } from 'react';
import { markStart, startMarkName } from '../../base/startMarks';

export const boardPaintedMark = startMarkName('board-painted');

let marked = false;

export function useBoardPaintMark(hasTiles: boolean): void {
  useLayoutEffect(() => {
    if (!hasTiles || marked) return;
    marked = true;
    markStart('board-rendered');
    // Asked before the browser paints this commit: the frame callback runs just before that
    // paint, the timer just after it.
    requestAnimationFrame(() => setTimeout(() => markStart('board-painted'), 0));
  }, [hasTiles]);
}
