// The opacity slider, 0.1 to 1 in steps of 0.01, without a value tip. The page's own range
// control, drawn as a rail with the filled part before the handle; keys move it here, in steps
// of exactly 0.01, rather than by the engine's own key handling.
import type { CSSProperties } from 'react';
import { valueAfterKey, type SliderRange } from './sliderSteps';

const range: SliderRange = { min: 0.1, max: 1, step: 0.01 };

export function OpacityPanel({ value, onChange }: { value: number; onChange(value: number): void }) {
  const filled = ((value - range.min) / (range.max - range.min)) * 100;
  return (
    <div className="toolbar-panel toolbar-opacity">
      <div className="toolbar-slider" style={{ '--filled': `${Math.min(100, Math.max(0, filled))}%` } as CSSProperties}>
        <div className="toolbar-slider-rail">
          <div className="toolbar-slider-track" />
        </div>
        <input
          type="range"
          aria-label="opacity"
          min={range.min}
          max={range.max}
          step={range.step}
          value={value}
          onChange={(event) => onChange(Number(event.target.value))}
          onKeyDown={(event) => {
            const next = valueAfterKey(value, event.key, range);
            if (next === null) return;
            event.preventDefault();
            if (next !== value) onChange(next);
          }}
        />
      </div>
    </div>
  );
}
