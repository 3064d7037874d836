// The drag-region marker of the home screen: while the pointer is in the top 50 pixels of the
// page, the page's root element carries the marker, so a press on the bare page there moves the
// window and a double press maximizes it (the page library acts on the marker).
import { useEffect } from 'react';
import { dragRegionAttribute } from '../platform/window';

const markedHeight = 50;

export function useDragRegionMarker(): void {
  useEffect(() => {
    const root = document.documentElement;
    const onMove = (event: PointerEvent) => {
      if (event.clientY >= 0 && event.clientY <= markedHeight) root.setAttribute(dragRegionAttribute, 'true');
      else root.removeAttribute(dragRegionAttribute);
    };
    document.addEventListener('pointermove', onMove);
    return () => {
      document.removeEventListener('pointermove', onMove);
      root.removeAttribute(dragRegionAttribute);
    };
  }, []);
}
