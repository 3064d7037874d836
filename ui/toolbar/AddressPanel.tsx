// The address field: the site's current address, editable; Enter loads what it holds.
import { Input } from 'antd';

export interface AddressPanelProps {
  address: string;
  onChange(text: string): void;
  onEnter(text: string): unknown;
}

export function AddressPanel({ address, onChange, onEnter }: AddressPanelProps) {
  return (
    <Input
      className="toolbar-panel toolbar-address"
      size="small"
      allowClear
      value={address}
      spellCheck={false}
      onChange={(event) => onChange(event.target.value)}
      onPressEnter={(event) => {
        Promise.resolve(onEnter(event.currentTarget.value)).catch((error: unknown) => console.error('nav_to', error));
      }}
    />
  );
}
