// The 40-pixel strip across the top of the page by which the user moves, maximizes and
// minimizes the window (see useDragStrip). It lies above the page content and below the
// controls and buttons of the top row.
import type { RefObject } from 'react';
import { useDragStrip } from './useDragStrip';
import './chrome.css';

export function DragStrip({ showBlendRef }: { showBlendRef?: RefObject<boolean> }) {
  const moveRef = useDragStrip(showBlendRef);
  return <div ref={moveRef} className="drag-strip" data-testid="drag-strip" />;
}
