// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { Group, Webapp } from './types';
import { moveGroup, moveTile, tileAt, type TileMove } from './boardMoves';

const site = (label: string): Webapp => ({ label, title: label.toUpperCase(), url: `https://${label}.example/` });
const group = (id: string, ...labels: string[]): Group => ({ id, name: id, icon: id, webapps: labels.map(site) });

// search: a b | tool: c d e | empty: (none) | other: f
//   0 H(search) 1 a 2 b 3 H(tool) 4 c 5 d 6 e 7 H(empty) 8 H(other) 9 f
const board = (): Group[] => [group('search', 'a', 'b'), group('tool', 'c', 'd', 'e'), group('empty'), group('other', 'f')];
const labels = (groups: Group[] | null) => groups?.map((g) => `${g.id}:${g.webapps.map((w) => w.label).join('')}`);
const moved = (move: TileMove | null) => (move?.ok ? labels(move.groups) : move);

describe('flat positions', () => {
  it.each([
    [1, { groupIndex: 0, tileIndex: 0 }],
    [6, { groupIndex: 1, tileIndex: 2 }],
    [9, { groupIndex: 3, tileIndex: 0 }],
    [0, null],
    [3, null],
    [8, null],
    [10, null],
    [-1, null],
  ])('position %i holds %j', (position, expected) => {
    expect(tileAt(board(), position)).toEqual(expected);
  });
});

describe('dropping a tile', () => {
  it.each([
    // from, to, expected board
    ['a between d and e of the next group', 1, 5, ['search:b', 'tool:cdae', 'empty:', 'other:f']],
    ['a between c and d', 1, 4, ['search:b', 'tool:cade', 'empty:', 'other:f']],
    ['e back between a and b', 6, 2, ['search:aeb', 'tool:cd', 'empty:', 'other:f']],
    ['c right after the header of an empty group', 4, 7, ['search:ab', 'tool:de', 'empty:c', 'other:f']],
    ['f onto a header from below, so before it: last of the group above', 9, 7, ['search:ab', 'tool:cdef', 'empty:', 'other:']],
    ['b to the end of the board', 2, 9, ['search:a', 'tool:cde', 'empty:', 'other:fb']],
    ['d within its group', 5, 6, ['search:ab', 'tool:ced', 'empty:', 'other:f']],
  ])('moves %s', (_case, from, to, expected) => {
    expect(moved(moveTile(board(), from, to))).toEqual(expected);
  });

  it.each([
    ['before the first header', 4, 0],
    ['from a header', 3, 5],
    ['from outside the list', 42, 2],
    ['in place', 4, 4],
  ])('changes nothing when dropped %s', (_case, from, to) => {
    expect(moveTile(board(), from, to)).toBeNull();
  });

  // featured: x y | tool: c x | pair: p p (a pair from a backup)
  //   0 H(featured) 1 x 2 y 3 H(tool) 4 c 5 x 6 H(pair) 7 p 8 p
  const shared = (): Group[] => [group('featured', 'x', 'y'), group('tool', 'c', 'x'), group('pair', 'p', 'p')];
  it.each([
    ['x into the other group that holds x', 1, 4, { ok: false, message: 'webAppExists' }],
    ['x onto the end of the other group that holds x', 1, 5, { ok: false, message: 'webAppExists' }],
    ['x within its own group', 5, 4, ['featured:xy', 'tool:xc', 'pair:pp']],
    ['one of a pair within its group', 8, 7, ['featured:xy', 'tool:cx', 'pair:pp']],
    ['one of a pair into a group without its label', 7, 2, ['featured:xpy', 'tool:cx', 'pair:p']],
    ['y last into the group of the pair', 2, 8, ['featured:x', 'tool:cx', 'pair:ppy']],
  ])('keeps a label once in a group: %s', (_case, from, to, expected) => {
    expect(moved(moveTile(shared(), from, to))).toEqual(expected);
  });

  it('leaves the groups it was given alone', () => {
    const groups = board();
    moveTile(groups, 1, 5);
    expect(labels(groups)).toEqual(labels(board()));
  });
});

describe('moving a group', () => {
  it.each([
    [1, 1, ['search', 'empty', 'tool', 'other']],
    [1, -1, ['tool', 'search', 'empty', 'other']],
    [3, 1, null],
    [0, -1, null],
  ] as const)('group %i by %i', (index, direction, expected) => {
    expect(moveGroup(board(), index, direction)?.map((g) => g.id) ?? null).toEqual(expected);
  });
});
