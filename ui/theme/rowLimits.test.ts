// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { Group } from '../data/types';
import { groupLimit, rowLimits, rowModeOf, unknownRowLimits } from './rowLimits';
import { groupShown, headerShown, tileShown } from '../home/board/visibility';

describe('row limits', () => {
  it.each([
    // inner width, tile width, one row, two rows
    [626, 96, 6, 12],
    [626, 40, 14, 28],
    [1920, 300, 6, 12],
    [145, 96, 0, 0],
    // Narrower than the margins: no tile, never the "no limit" value.
    [30, 96, 0, 0],
    [0, 96, 0, 0],
    // A width stored by hand that is no positive number counts as the default.
    [626, 0, 6, 12],
    [626, '96', 6, 12],
  ])('at %i px with %j px tiles: %i and %i', (width, tile, one, two) => {
    expect(rowLimits(width, tile)).toEqual({ O: one, T: two, M: -1 });
  });

  it('limit a group by its mode, but not during a search', () => {
    const limits = rowLimits(626, 96);
    expect(groupLimit('O', limits, false)).toBe(6);
    expect(groupLimit('T', limits, false)).toBe(12);
    expect(groupLimit('M', limits, false)).toBe(-1);
    expect(groupLimit('O', limits, true)).toBe(-1);
    expect(groupLimit('O', unknownRowLimits, false)).toBe(-1);
  });

  it.each([
    [{ tool: 'O' }, 'O'],
    [{ tool: 'T' }, 'T'],
    [{ tool: '' }, 'M'],
    [{ tool: 'X' }, 'M'],
    [{}, 'M'],
    [null, 'M'],
    ['not an object', 'M'],
  ])('row mode of %j is %s', (stored, mode) => {
    expect(rowModeOf(stored, 'tool')).toBe(mode);
  });
});

describe('what a group shows', () => {
  const search: Group = { id: 'search', name: 'search', icon: 'search', webapps: [{ label: 'g', title: 'Google', url: 'x' }] };
  const tool: Group = {
    id: 'tool',
    name: 'tool',
    icon: 'tool',
    webapps: [
      { label: 'n', title: 'Notepad', url: 'x' },
      { label: 'c', title: 'Calendar', url: 'x' },
      { label: 'o', title: 'OCR', url: 'x' },
    ],
  };
  const idle = { search: '', showEngineList: false };

  it('hides the search group until the engine list opens', () => {
    expect(headerShown(search, idle)).toBe(false);
    expect(tileShown(search, 0, -1, idle)).toBe(false);
    expect(headerShown(search, { ...idle, showEngineList: true })).toBe(true);
    expect(tileShown(search, 0, -1, { ...idle, showEngineList: true })).toBe(true);
  });

  it('shows the tiles within the limit', () => {
    expect([0, 1, 2].map((i) => tileShown(tool, i, 2, idle))).toEqual([true, true, false]);
    expect([0, 1, 2].map((i) => tileShown(tool, i, 0, idle))).toEqual([false, false, false]);
    expect(headerShown(tool, idle)).toBe(true);
  });

  it('during a search shows matching titles only, in any case, and drops groups without a match', () => {
    const state = { search: 'CAL', showEngineList: false };
    expect([0, 1, 2].map((i) => tileShown(tool, i, -1, state))).toEqual([false, true, false]);
    expect(groupShown(tool, state)).toBe(true);
    expect(groupShown(tool, { ...state, search: 'zzz' })).toBe(false);
    expect(headerShown(tool, { ...state, search: 'zzz' })).toBe(false);
  });
});
