// Where a key press takes the opacity slider: the arrows move it one step, Page Up and Page Down
// two, Home and End to its ends. Values are kept to the step's two decimals, so that steps taken
// one after the other land on the same numbers as the slider's own (0.8 less one step is 0.79).
export interface SliderRange {
  min: number;
  max: number;
  step: number;
}

const stepsByKey: Record<string, number> = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1, PageUp: 2, PageDown: -2 };

const onStep = (value: number, { step }: SliderRange) => Number((Math.round(value / step) * step).toFixed(2));

// The value after the key, or null for a key that does not move the slider.
export function valueAfterKey(value: number, key: string, range: SliderRange): number | null {
  let next: number;
  if (key === 'Home') next = range.min;
  else if (key === 'End') next = range.max;
  else if (key in stepsByKey) next = value + stepsByKey[key] * range.step;
  else return null;
  return Math.min(range.max, Math.max(range.min, onStep(next, range)));
}
