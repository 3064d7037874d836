// The address field: the site's current address, editable, with a control that empties it;
// Enter loads what it holds (once a press: a held key does not repeat it).
import { useRef } from 'react';
import { ClearIcon } from './ToolbarIcons';

export interface AddressPanelProps {
  address: string;
  onChange(text: string): void;
  onEnter(text: string): unknown;
}

export function AddressPanel({ address, onChange, onEnter }: AddressPanelProps) {
  const field = useRef<HTMLInputElement>(null);
  const enterHeld = useRef(false);
  return (
    <span className="toolbar-panel toolbar-address toolbar-field">
      <input
        ref={field}
        type="text"
        value={address}
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || event.nativeEvent.isComposing || enterHeld.current) return;
          enterHeld.current = true;
          Promise.resolve(onEnter(event.currentTarget.value)).catch((error: unknown) => console.error('nav_to', error));
        }}
        onKeyUp={(event) => {
          if (event.key === 'Enter') enterHeld.current = false;
        }}
      />
      <button
        type="button"
        className={`toolbar-field-clear${address === '' ? ' empty' : ''}`}
        aria-label="clear"
        tabIndex={-1}
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => {
          onChange('');
          field.current?.focus();
        }}
      >
        <ClearIcon />
      </button>
    </span>
  );
}
