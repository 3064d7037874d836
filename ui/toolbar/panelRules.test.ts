import { describe, expect, it } from 'vitest';
import { settleNumberText, steppedNumber, typedValue } from './numberText';
import { valueAfterKey } from './sliderSteps';

const opacityRange = { min: 0.1, max: 1, step: 0.01 };
const secondsRange = { min: 5, max: 86_400 };

describe('opacity slider keys', () => {
  it.each<[number, string, number | null]>([
    [0.8, 'ArrowLeft', 0.79],
    [0.8, 'ArrowDown', 0.79],
    [0.79, 'ArrowRight', 0.8],
    [0.5, 'PageUp', 0.52],
    [0.1, 'ArrowLeft', 0.1],
    [1, 'ArrowUp', 1],
    [0.55, 'Home', 0.1],
    [0.55, 'End', 1],
    [0.55, 'a', null],
    [0.55, 'Enter', null],
  ])('%d with %s gives %j', (value, key, expected) => {
    expect(valueAfterKey(value, key, opacityRange)).toBe(expected);
  });

  it('lands on whole steps after many presses, as the slider itself would', () => {
    let value = 1;
    const seen: number[] = [];
    for (let press = 0; press < 90; press++) seen.push((value = valueAfterKey(value, 'ArrowLeft', opacityRange)!));
    expect(seen.slice(0, 3)).toEqual([0.99, 0.98, 0.97]);
    expect(seen[49]).toBe(0.5);
    expect(seen.at(-1)).toBe(0.1);
    expect(seen.every((v) => Number(v.toFixed(2)) === v)).toBe(true);
  });
});

describe('auto-refresh seconds field', () => {
  // What a typed text changes at once (undefined: nothing), and what leaving the field settles
  // on from a stored 30.
  it.each<[string, number | null | undefined, number | null]>([
    ['45', 45, 45],
    ['5', 5, 5],
    ['', null, null],
    ['  ', null, null],
    ['1', undefined, 5],
    ['0', undefined, 5],
    ['-10', undefined, 5],
    ['100000', undefined, 86_400],
    ['7.5', 7.5, 7.5],
    ['abc', undefined, 30],
    ['1e3', undefined, 30],
  ])('typing %j changes it to %j; leaving the field gives %j', (text, typed, settled) => {
    expect(typedValue(text, secondsRange)?.value).toBe(typed);
    expect(settleNumberText(text, 30, secondsRange)).toBe(settled);
  });

  it.each<[number | null, 1 | -1, number]>([
    [30, 1, 31],
    [30, -1, 29],
    [5, -1, 5],
    [86_400, 1, 86_400],
    [null, 1, 5],
  ])('%j stepped %d gives %d', (value, direction, expected) => {
    expect(steppedNumber(value, direction, secondsRange)).toBe(expected);
  });
});
