// The drag strip: a primary press moves the window with the pointer, a double click maximizes or
// restores it, a middle click minimizes it. The caller's flag (the toolbar's open opacity panel,
// whose slider is dragged over the strip) keeps presses from moving the window.
import { useEffect, useRef, type RefObject } from 'react';
import { getCurrentWindow } from '../platform/window';
import { maximizeOrRestoreOwnWindow, minimizeOwnWindow } from './windowActions';

const primaryOnly = 1;
const middleButton = 1;
const primaryButton = 0;

function report(done: Promise<void>): void {
  done.catch((error: unknown) => console.error(error));
}

export function useDragStrip(showBlendRef?: RefObject<boolean>): RefObject<HTMLDivElement | null> {
  const moveRef = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    const strip = moveRef.current;
    if (!strip) return;
    const onPress = (event: MouseEvent) => {
      if (showBlendRef?.current) return;
      // The second press of a double click must not start a move: the double click follows.
      if (event.buttons !== primaryOnly || event.detail === 2) return;
      report(getCurrentWindow().startDragging());
    };
    const onAuxClick = (event: MouseEvent) => {
      if (event.button === middleButton) report(minimizeOwnWindow());
    };
    const onDoubleClick = (event: MouseEvent) => {
      if (event.button === primaryButton) report(maximizeOrRestoreOwnWindow());
    };
    strip.addEventListener('mousedown', onPress);
    strip.addEventListener('auxclick', onAuxClick);
    strip.addEventListener('dblclick', onDoubleClick);
    return () => {
      strip.removeEventListener('mousedown', onPress);
      strip.removeEventListener('auxclick', onAuxClick);
      strip.removeEventListener('dblclick', onDoubleClick);
    };
  }, [showBlendRef]);
  return moveRef;
}
