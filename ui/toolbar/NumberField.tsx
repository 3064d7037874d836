// A small number field with a text behind the number and, under the pointer, two step buttons:
// typing changes the value at once when it is a number in range or nothing at all (then null);
// leaving the field or pressing Enter brings a number out of range to the nearest end and puts
// back the value for a text that is no number; the arrow keys and the buttons step by one.
import { useEffect, useState, type KeyboardEvent } from 'react';
import { numberText, readNumberText, settleNumberText, steppedNumber, typedValue, type NumberRange } from './numberText';
import { StepDownIcon, StepUpIcon } from './ToolbarIcons';

export interface NumberFieldProps extends NumberRange {
  value: number | null;
  suffix: string;
  onChange(value: number | null): void;
}

export function NumberField({ value, suffix, min, max, onChange }: NumberFieldProps) {
  const range = { min, max };
  const [text, setText] = useState(() => numberText(value));

  // A value changed from outside (another window of the webapp) shows, unless the text already
  // says it.
  useEffect(() => {
    setText((shown) => (readNumberText(shown) === value ? shown : numberText(value)));
  }, [value]);

  const change = (next: number | null) => {
    setText(numberText(next));
    if (next !== value) onChange(next);
  };
  const step = (direction: 1 | -1) => change(steppedNumber(value, direction, range));
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') change(settleNumberText(text, value, range));
    else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      step(event.key === 'ArrowUp' ? 1 : -1);
    }
  };

  return (
    <div className="toolbar-number toolbar-field">
      <input
        type="text"
        role="spinbutton"
        inputMode="decimal"
        autoComplete="off"
        aria-valuemin={min}
        aria-valuemax={max}
        aria-valuenow={value ?? undefined}
        value={text}
        onChange={(event) => {
          setText(event.target.value);
          const typed = typedValue(event.target.value, range);
          if (typed && typed.value !== value) onChange(typed.value);
        }}
        onBlur={() => change(settleNumberText(text, value, range))}
        onKeyDown={onKeyDown}
      />
      <span className="toolbar-number-suffix">{suffix}</span>
      <span className="toolbar-number-steps">
        <button type="button" aria-label="increase" tabIndex={-1} onMouseDown={(event) => event.preventDefault()} onClick={() => step(1)}>
          <StepUpIcon />
        </button>
        <button type="button" aria-label="decrease" tabIndex={-1} onMouseDown={(event) => event.preventDefault()} onClick={() => step(-1)}>
          <StepDownIcon />
        </button>
      </span>
    </div>
  );
}
