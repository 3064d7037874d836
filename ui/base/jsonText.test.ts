import { describe, expect, it } from 'vitest';
import { maxJsonDepth, parseJsonText } from './jsonText';

const arrays = (depth: number) => '['.repeat(depth) + ']'.repeat(depth);
const objects = (depth: number) => '{"a":'.repeat(depth - 1) + '{}' + '}'.repeat(depth - 1);

describe('JSON texts from outside the page', () => {
  it.each([
    ['arrays', arrays],
    ['objects', objects],
  ])('take %s nested 512 levels deep and refuse one level more', (_kind, nest) => {
    expect(maxJsonDepth).toBe(512);
    expect(parseJsonText(nest(512))).toBeTypeOf('object');
    expect(() => parseJsonText(nest(513))).toThrow(new SyntaxError('JSON text nested deeper than 512 levels'));
  });

  it('refuses a hundred thousand levels without running out of stack', () => {
    expect(() => parseJsonText(arrays(100000))).toThrow(SyntaxError);
  });

  it('reads ordinary texts and refuses what is not JSON', () => {
    expect(parseJsonText('{"icon":"github.com","sizes":[16,32]}')).toEqual({ icon: 'github.com', sizes: [16, 32] });
    expect(parseJsonText('"text"')).toBe('text');
    expect(() => parseJsonText('<html>')).toThrow(SyntaxError);
  });
});
