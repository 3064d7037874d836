import { describe, expect, it } from 'vitest';
import { isToolbarRoute } from './pageRoute';

// The entry loads the toolbar alone exactly where the route table would show the toolbar screen.
describe('the toolbar route, as the entry reads the hash', () => {
  it.each([
    ['#/toolbar', true],
    ['#/toolbar?x=1', true],
    ['#/toolbar#part', true],
    ['#/Toolbar', true],
    ['#/toolbar/', true],
    ['#toolbar', true],
    ['', false],
    ['#', false],
    ['#/', false],
    ['#/toolbar/extra', false],
    ['#/toolbars', false],
    ['#/settings', false],
    ['#/x/toolbar', false],
  ])('%j is the toolbar: %s', (hash, toolbar) => {
    expect(isToolbarRoute(hash)).toBe(toolbar);
  });
});
