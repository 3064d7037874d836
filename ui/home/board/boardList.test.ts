// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { Group, Webapp } from '../../data/types';
import { boardItems } from './boardList';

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
