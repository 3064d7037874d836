import { describe, expect, it } from 'vitest';
import { isHomeHash } from './startEarly';

describe('the routes that start the board before the first render', () => {
  it.each([
    ['', true],
    ['#', true],
    ['#/', true],
    ['#/?from=tray', true],
    ['#/toolbar', false],
    ['#/toolbar?x=1', false],
    ['#/elsewhere', false],
  ])('%j: %s', (hash, home) => {
    expect(isHomeHash(hash)).toBe(home);
  });
});
