// The panels' own controls as a user drives them: the number field of auto-refresh and the
// address field with its clear control.
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { AddressPanel } from './AddressPanel';
import { NumberField } from './NumberField';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | undefined;
let container: HTMLDivElement;
afterEach(() => {
  if (root) act(() => root!.unmount());
  root = undefined;
  container?.remove();
});

function render(element: React.ReactNode) {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  act(() => root!.render(element));
}
const input = () => container.querySelector('input')!;
function type(text: string) {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input(), text);
    input().dispatchEvent(new Event('input', { bubbles: true }));
  });
}
const key = (type: 'keydown' | 'keyup', name: string) =>
  act(() => void input().dispatchEvent(new KeyboardEvent(type, { key: name, bubbles: true, cancelable: true })));

// The field over a stored value, as the auto-refresh panel holds it.
function Seconds({ initial, changes }: { initial: number | null; changes: (number | null)[] }) {
  const [value, setValue] = useState(initial);
  return (
    <NumberField
      value={value}
      min={5}
      max={86_400}
      suffix="Second"
      onChange={(next) => {
        changes.push(next);
        setValue(next);
      }}
    />
  );
}

describe('number field', () => {
  it('takes a number in range at once, empties to null, and brings one out of range in when left', () => {
    const changes: (number | null)[] = [];
    render(<Seconds initial={30} changes={changes} />);
    expect(input().value).toBe('30');
    expect(container.textContent).toContain('Second');
    type('');
    type('4');
    type('45');
    expect(changes).toEqual([null, 45]);
    type('2');
    expect(changes).toEqual([null, 45]);
    act(() => input().dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
    expect(changes).toEqual([null, 45, 5]);
    expect(input().value).toBe('5');
  });

  it('puts the value back for a text that is no number, and settles on Enter', () => {
    const changes: (number | null)[] = [];
    render(<Seconds initial={30} changes={changes} />);
    type('3x');
    act(() => input().dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
    expect(input().value).toBe('30');
    type('999999');
    key('keydown', 'Enter');
    expect(changes).toEqual([86_400]);
    expect(input().value).toBe('86400');
  });

  it('steps by one with the arrow keys and the buttons, from an empty field to the least', () => {
    const changes: (number | null)[] = [];
    render(<Seconds initial={null} changes={changes} />);
    expect(input().value).toBe('');
    act(() => container.querySelector<HTMLButtonElement>('button[aria-label="increase"]')!.click());
    key('keydown', 'ArrowUp');
    key('keydown', 'ArrowDown');
    key('keydown', 'ArrowDown');
    act(() => container.querySelector<HTMLButtonElement>('button[aria-label="decrease"]')!.click());
    expect(changes).toEqual([5, 6, 5]);
    expect(input().value).toBe('5');
  });

  it('shows a value changed elsewhere', () => {
    const changes: (number | null)[] = [];
    const field = (value: number | null) => <NumberField value={value} min={5} max={60} suffix="s" onChange={(v) => changes.push(v)} />;
    render(field(30));
    act(() => root!.render(field(12)));
    expect(input().value).toBe('12');
    act(() => root!.render(field(null)));
    expect(input().value).toBe('');
    expect(changes).toEqual([]);
  });
});

describe('address field', () => {
  function Address({ entered }: { entered: string[] }) {
    const [address, setAddress] = useState('https://notes.example/');
    return <AddressPanel address={address} onChange={setAddress} onEnter={(text) => entered.push(text)} />;
  }

  it('loads on Enter once a press, and the clear control empties the field and keeps the focus in it', () => {
    const entered: string[] = [];
    render(<Address entered={entered} />);
    const clear = container.querySelector<HTMLButtonElement>('button[aria-label="clear"]')!;
    expect(clear.classList.contains('empty')).toBe(false);
    key('keydown', 'Enter');
    key('keydown', 'Enter');
    key('keyup', 'Enter');
    type('notes.example/b');
    key('keydown', 'Enter');
    expect(entered).toEqual(['https://notes.example/', 'notes.example/b']);

    act(() => clear.click());
    expect(input().value).toBe('');
    expect(document.activeElement).toBe(input());
    expect(clear.classList.contains('empty')).toBe(true);
  });
});
