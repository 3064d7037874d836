import { describe, expect, it } from 'vitest';
import { PhysicalPosition, PhysicalSize, type Monitor } from '../platform/window';
import { placementOnScreen } from './placement';

const screen = (x: number, y: number, width: number, height: number, scaleFactor = 1): Monitor => ({
  name: `screen at ${x}`,
  position: new PhysicalPosition(x, y),
  size: new PhysicalSize(width, height),
  scaleFactor,
});

describe('a stored window position', () => {
  const single = [screen(0, 0, 1280, 900)];
  const pair = [screen(0, 0, 1920, 1080), screen(1920, 0, 2560, 1440, 2)];

  it.each<[string, Monitor[], number, number, boolean]>([
    ['inside the only screen', single, 200, 100, true],
    ['partly beyond the left edge, toolbar still in reach', single, -300, 100, true],
    ['wholly beyond the left edge (slid out)', single, -420, 100, false],
    ['at the right edge of the screen', single, 1280, 100, false],
    ['below the bottom', single, 200, 880, false],
    ['above the top', single, 200, -10, false],
    ['on a second screen, measured in its own scale', pair, 1000, 600, true],
    ['on a screen that is gone', single, 2400, 300, false],
  ])('%s', (_case, monitors, x, y, expected) => {
    expect(placementOnScreen({ x, y, width: 400 }, monitors)).toBe(expected);
  });
});
