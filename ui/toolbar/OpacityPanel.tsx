// The opacity slider, 0.1 to 1.
import { Slider } from 'antd';

export function OpacityPanel({ value, onChange }: { value: number; onChange(value: number): void }) {
  return (
    <div className="toolbar-panel toolbar-opacity">
      <Slider min={0.1} max={1} step={0.01} value={value} tooltip={{ open: false }} onChange={onChange} />
    </div>
  );
}
