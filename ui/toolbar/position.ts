// A window position from the window system (physical pixels) in the logical pixels that the
// record keeps, halves rounded away from zero.
function roundHalfAwayFromZero(value: number): number {
  return Math.sign(value) * Math.round(Math.abs(value));
}

export function logicalPosition(x: number, y: number, scaleFactor: number): { x: number; y: number } {
  const scale = scaleFactor > 0 ? scaleFactor : 1;
  return { x: roundHalfAwayFromZero(x / scale) || 0, y: roundHalfAwayFromZero(y / scale) || 0 };
}
