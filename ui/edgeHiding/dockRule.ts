// The geometry of edge hiding, apart from any window: when a window counts as docked at an edge,
// where the ten steps of a slide put it, and where it comes back.

// A window whose left side lies this close to the screen's left edge, or beyond it, is docked
// there (physical pixels).
export const leftEdgeThreshold = 5;
export const slideStepCount = 10;

export type Edge = 'left' | 'right';

export function dockedAtLeft(physicalX: number): boolean {
  return physicalX <= leftEdgeThreshold;
}

// Logical pixels: the screen width divided by the window's scale factor.
export function dockedAtRight(x: number, width: number, screenWidth: number): boolean {
  return x + width >= screenWidth;
}

// The x of each of the ten steps from `start` towards `target`: a left slide moves left by a
// tenth of the distance per step, a right slide moves right.
export function slideSteps(start: number, target: number, edge: Edge): number[] {
  const step = Math.abs(start - target) / slideStepCount;
  return Array.from({ length: slideStepCount }, (_, index) => (edge === 'left' ? start - step * (index + 1) : start + step * (index + 1)));
}

// Where a slid-out window comes back: flush with its edge, at the height it had.
export function revealPosition(edge: Edge, state: { y?: number; width?: number }, screenWidth: number): { x: number; y: number } {
  return { x: edge === 'left' ? 0 : screenWidth - (state.width ?? 0), y: state.y ?? 0 };
}

// A cursor at rest brings a window back only strictly between its top and bottom.
export function atWindowHeight(cursorY: number, state: { y?: number; height?: number }): boolean {
  const top = state.y ?? 0;
  return cursorY > top && cursorY < top + (state.height ?? 0);
}
