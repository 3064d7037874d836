// The rules of the number field: what its text means while typed, and what it settles on.
export interface NumberRange {
  min: number;
  max: number;
}

// The text read as a number: null for an empty field, undefined for a text that is no number.
export function readNumberText(text: string): number | null | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  if (!/^[+-]?(\d+\.?\d*|\.\d+)$/.test(trimmed)) return undefined;
  return Number(trimmed);
}

export const clampNumber = (value: number, { min, max }: NumberRange) => Math.min(max, Math.max(min, value));

export const numberText = (value: number | null) => (value === null ? '' : String(value));

// While the user types, the value changes only to an emptied field or to a number in range; a
// number out of range waits for the field to be left (see settleNumberText).
export function typedValue(text: string, range: NumberRange): { value: number | null } | null {
  const read = readNumberText(text);
  if (read === undefined) return null;
  if (read === null) return { value: null };
  return read >= range.min && read <= range.max ? { value: read } : null;
}

// When the field is left or Enter is pressed: a number is brought into range, an empty field
// stays empty, and a text that is no number gives the value back.
export function settleNumberText(text: string, value: number | null, range: NumberRange): number | null {
  const read = readNumberText(text);
  if (read === undefined) return value;
  return read === null ? null : clampNumber(read, range);
}

// One step up or down from the value (an empty field counts as 0), kept in range.
export function steppedNumber(value: number | null, direction: 1 | -1, range: NumberRange): number {
  return clampNumber((value ?? 0) + direction, range);
}
