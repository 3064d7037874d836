// Stores where the user leaves the window, so that it opens there next time: 100 ms after the
// last move, the position in logical pixels goes into the record (only `x` and `y`, onto the
// record as stored then). Nothing is stored for a window in full screen, nor while the edge
// hider has the window slid out or is sliding it: those are no places the user chose.
import { useEffect } from 'react';
import { logger } from '../base/logger';
import { getCurrentWindow } from '../platform/window';
import { isWindowSliding } from '../edgeHiding/slideState';
import { logicalPosition } from './position';
import type { AppsStoreOperations } from './toolbarStore';
import { saveTarget, type ToolbarWindow } from './useToolbarWindow';

export const positionSettleMs = 100;

export function usePositionKeeper(toolbar: ToolbarWindow, store: Pick<AppsStoreOperations, 'updateWebappPosition'>) {
  useEffect(() => {
    const own = getCurrentWindow();
    logger.info('currentWindow', own.label);
    let last: { x: number; y: number; sliding: boolean } | undefined;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let gone = false;
    let stop: (() => void) | undefined;

    const keep = async () => {
      const moved = last;
      if (!moved || moved.sliding || isWindowSliding(own.label)) return;
      if (await own.isFullscreen()) return;
      const scaleFactor = await own.scaleFactor();
      const position = logicalPosition(moved.x, moved.y, scaleFactor);
      logger.info('updatePosition', toolbar.webappRef.current, { x: moved.x, y: moved.y }, scaleFactor, position);
      const target = saveTarget(toolbar);
      if (target) await store.updateWebappPosition(target.groupId, target.label, position.x, position.y);
    };

    own
      .onMoved(({ payload }) => {
        last = { x: payload.x, y: payload.y, sliding: isWindowSliding(own.label) };
        clearTimeout(timer);
        timer = setTimeout(() => void keep().catch((error: unknown) => console.error('updatePosition', error)), positionSettleMs);
      })
      .then(
        (unlisten) => (gone ? unlisten() : (stop = unlisten)),
        () => undefined,
      );
    return () => {
      gone = true;
      clearTimeout(timer);
      stop?.();
    };
    // Installed once per page; the record and the store are read when a move is handled.
  }, []);
}
