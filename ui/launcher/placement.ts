// Whether a window may open where its record last left it. A position saved on a screen that is
// gone now (a monitor unplugged, a resolution lowered) would open the window where nobody can
// see or reach it; such a window opens centred instead.
import type { Monitor } from '../platform/window';

export interface Placement {
  x: number;
  y: number;
  width: number;
}

// The part of the window that must lie on one screen: its top 40 pixels (the toolbar with the
// drag strip, by which the user moves it) over at least this width.
const toolbarHeight = 40;
const minimumVisibleWidth = 40;

// True when the window's toolbar lies on a screen far enough to be grabbed. Monitors give
// physical pixels; the position is logical, so each screen is measured in its own scale.
export function placementOnScreen(place: Placement, monitors: readonly Monitor[]): boolean {
  return monitors.some((monitor) => {
    const scale = monitor.scaleFactor > 0 ? monitor.scaleFactor : 1;
    const left = monitor.position.x / scale;
    const top = monitor.position.y / scale;
    const right = left + monitor.size.width / scale;
    const bottom = top + monitor.size.height / scale;
    const overlap = Math.min(place.x + place.width, right) - Math.max(place.x, left);
    return place.y >= top && place.y + toolbarHeight <= bottom && overlap >= Math.min(minimumVisibleWidth, place.width);
  });
}
