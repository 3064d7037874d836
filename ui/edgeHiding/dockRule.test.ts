import { describe, expect, it } from 'vitest';
import { atWindowHeight, dockedAtLeft, dockedAtRight, revealPosition, slideSteps } from './dockRule';

describe('dock rule', () => {
  it.each([
    // [physical x, docked at the left]
    [3, true],
    [5, true],
    [0, true],
    [-1200, true],
    [6, false],
  ])('left edge: physical x %i -> %s', (x, docked) => {
    expect(dockedAtLeft(x)).toBe(docked);
  });

  it.each([
    // [logical x, logical width, physical screen width, scale, docked at the right]
    [1920 - 400, 400, 1920, 1, true],
    [1920 - 401, 400, 1920, 1, false],
    [2000, 400, 1920, 1, true],
    // A 150 % display: 2560 physical pixels are 1706.67 logical ones; a window whose right side
    // touches the edge (physical x 1960, 600 physical wide) is docked.
    [1960 / 1.5, 600 / 1.5, 2560, 1.5, true],
    [1950 / 1.5, 600 / 1.5, 2560, 1.5, false],
  ])('right edge: x %d + width %d on %d at scale %d -> %s', (x, width, screen, scale, docked) => {
    expect(dockedAtRight(x, width, screen / scale)).toBe(docked);
  });
});

describe('slide steps', () => {
  it('a left slide from x 3 with width 360 moves left by a tenth of the distance per step', () => {
    const steps = slideSteps(3, 360, 'left');
    expect(steps).toHaveLength(10);
    steps.forEach((x, index) => expect(x).toBeCloseTo(3 - 35.7 * (index + 1)));
    // Ends at 2 x0 - W: the window's right side is at 2 x0.
    expect(steps[9]).toBeCloseTo(2 * 3 - 360);
  });

  it('a right slide from screen width - W ends with the left side on the screen edge', () => {
    const steps = slideSteps(1920 - 400, 1920, 'right');
    expect(steps).toEqual([1560, 1600, 1640, 1680, 1720, 1760, 1800, 1840, 1880, 1920]);
  });

  it('at 150 % a right-docked window slides wholly off and comes back flush with the edge', () => {
    const screenWidth = 2560 / 1.5;
    const width = 600 / 1.5;
    const steps = slideSteps(screenWidth - width, screenWidth, 'right');
    expect(steps[9]).toBeCloseTo(screenWidth);
    expect(revealPosition('right', { y: 80, width }, screenWidth)).toEqual({ x: screenWidth - width, y: 80 });
    expect(revealPosition('left', { y: 80, width }, screenWidth)).toEqual({ x: 0, y: 80 });
  });

  it('a cursor brings a window back only strictly between its top and bottom', () => {
    const state = { y: 100, height: 500 };
    expect([99, 100, 101, 599, 600].map((y) => atWindowHeight(y, state))).toEqual([false, false, true, true, false]);
  });
});
