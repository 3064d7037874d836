// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { Group, Webapp } from '../../data/types';
import { moveTile } from '../../data/boardMoves';
import { boardItems, dropPosition } from './boardList';

const site = (label: string): Webapp => ({ label, title: label.toUpperCase(), url: `https://${label}.example/` });
const group = (id: string, ...labels: string[]): Group => ({ id, name: id, icon: id, webapps: labels.map(site) });

// search: a b | tool: c d e | empty: (none) | other: f
//   0 H(search) 1 a 2 b 3 H(tool) 4 c 5 d 6 e 7 H(empty) 8 H(other) 9 f
const board = (): Group[] => [group('search', 'a', 'b'), group('tool', 'c', 'd', 'e'), group('empty'), group('other', 'f')];

describe('flat positions', () => {
  it('put each header before its tiles, counting hidden ones', () => {
    expect(boardItems(board()).map((item) => (item.kind === 'header' ? `H${item.groupIndex}` : `${item.groupIndex}.${item.tileIndex}`))).toEqual([
      'H0', '0.0', '0.1', 'H1', '1.0', '1.1', '1.2', 'H2', 'H3', '3.0',
    ]);
  });

  it('gives repeated labels ids of their own', () => {
    const ids = boardItems([group('g', 'x', 'x')]).map((item) => item.id);
    expect(new Set(ids).size).toBe(3);
  });
});

describe('dropping on an item', () => {
  const labels = (groups: Group[]) => groups.map((g) => `${g.id}:${g.webapps.map((w) => w.label).join('')}`);
  // A group just added goes first on the board, above every tile.
  const withNew = (): Group[] => [group('new'), ...board()];
  //   0 H(new) 1 H(search) 2 a 3 b 4 H(tool) 5 c 6 d 7 e 8 H(empty) 9 H(other) 10 f
  it.each([
    ['f onto the header of a new group first on the board', 10, 0, ['new:f', 'search:ab', 'tool:cde', 'empty:', 'other:']],
    ['f onto the header of the empty group above it', 10, 8, ['new:', 'search:ab', 'tool:cde', 'empty:f', 'other:']],
    ['a onto the header of the empty group below it', 2, 8, ['new:', 'search:b', 'tool:cde', 'empty:a', 'other:f']],
    ['f onto the header of tool, from below: first in tool', 10, 4, ['new:', 'search:ab', 'tool:fcde', 'empty:', 'other:']],
    ['a onto the header of tool, from above: first in tool', 2, 4, ['new:', 'search:b', 'tool:acde', 'empty:', 'other:f']],
    ['a onto d, from before it: after d', 2, 6, ['new:', 'search:b', 'tool:cdae', 'empty:', 'other:f']],
    ['f onto c, from after it: before c', 10, 5, ['new:', 'search:ab', 'tool:fcde', 'empty:', 'other:']],
  ])('puts %s', (_case, from, over, expected) => {
    const move = moveTile(withNew(), from, dropPosition(boardItems(withNew()), from, over));
    expect(move?.ok && labels(move.groups)).toEqual(expected);
  });
});
