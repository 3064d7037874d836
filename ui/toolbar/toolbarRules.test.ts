import { describe, expect, it } from 'vitest';
import { addressToUrl } from './addressUrl';
import { refreshPeriodSeconds } from './autoRefresh';
import { logicalPosition } from './position';
import { groupIdOf } from '../data/windowLabels';

describe('toolbar rules', () => {
  it.each([
    ['example.com', 'https://example.com'],
    ['http://example.com/a', 'http://example.com/a'],
    ['https://example.com', 'https://example.com'],
    ['HTTPS://Example.com', 'HTTPS://Example.com'],
    ['Http://example.com', 'Http://example.com'],
    ['', 'https://'],
    [' example.com', 'https:// example.com'],
    ['ftp://example.com', 'https://ftp://example.com'],
  ])('the address %j is loaded as %j', (typed, url) => {
    expect(addressToUrl(typed)).toBe(url);
  });

  it.each<[unknown, number]>([
    [0, 30],
    [undefined, 30],
    ['x', 30],
    [5, 5],
    [45, 45],
    [1, 5],
    [-10, 5],
    [0.001, 5],
    [86_400, 86_400],
    [1e9, 86_400],
  ])('%j seconds reload every %d seconds', (seconds, period) => {
    expect(refreshPeriodSeconds(seconds)).toBe(period);
  });

  it.each<[number, number, number, [number, number]]>([
    [301, 150, 1.5, [201, 100]],
    [300.75, 150, 1.5, [201, 100]],
    [-301, -150, 1.5, [-201, -100]],
    [-3, 0, 2, [-2, 0]],
    [640, 480, 1, [640, 480]],
  ])('the physical position (%d, %d) at scale %d is stored as %j', (x, y, scale, expected) => {
    const { x: lx, y: ly } = logicalPosition(x, y, scale);
    expect([lx, ly]).toEqual(expected);
  });

  it.each([
    ['qd-search-google', 'google', 'search'],
    ['qd-3b9c-4f1a-a7e2-notes', 'notes', '3b9c-4f1a-a7e2'],
    ['qd-tool-my-app', 'my-app', 'tool'],
    ['qd-tool-notes', 'other', ''],
    ['main', 'main', ''],
  ])('window %s of webapp %s is in group %j', (windowLabel, label, group) => {
    expect(groupIdOf(windowLabel, label)).toBe(group);
  });
});
