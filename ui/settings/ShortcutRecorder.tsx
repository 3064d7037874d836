// A shortcut recorder: a text field that records the keys pressed while it has the focus. Only a
// complete combination (modifiers and one key the shortcut reader can register) is handed to the
// setter; modifiers alone show while they are held, and a refused key is reported and leaves the
// stored shortcut as it was. The keys are taken from the field's own key events, so nothing
// listens once the field has lost the focus or the sheet has closed.
import { Input } from 'antd';
import { useEffect, useState, type KeyboardEvent } from 'react';
import { captureShortcut, type ShortcutCapture } from './shortcutCapture';

interface Props {
  id?: string;
  // The stored shortcut (the form item gives it).
  value?: string;
  // A recorded combination, or "" from the clear button, for the shortcut service to store.
  onRecord(text: string): void;
  onRefused(reason: Extract<ShortcutCapture, { kind: 'refused' }>['reason']): void;
}

export function ShortcutRecorder({ id, value = '', onRecord, onRefused }: Props) {
  const [shown, setShown] = useState(value);
  useEffect(() => setShown(value), [value]);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    // Tab without other modifiers still moves the focus, so the sheet stays usable by keyboard.
    if (event.code === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return;
    event.preventDefault();
    event.stopPropagation();
    const capture = captureShortcut(event);
    if (capture.kind === 'partial') {
      setShown(capture.text);
    } else if (capture.kind === 'combination') {
      setShown(capture.text);
      if (capture.text !== value) onRecord(capture.text);
    } else if (!event.repeat) {
      setShown(value);
      onRefused(capture.reason);
    }
  };

  return (
    <Input
      id={id}
      value={shown}
      allowClear
      onKeyDown={onKeyDown}
      onKeyUp={(event) => {
        // Modifiers let go before a key: back to the stored shortcut.
        if (!event.ctrlKey && !event.altKey && !event.shiftKey && !event.metaKey && shown !== value) setShown(value);
      }}
      onBlur={() => setShown(value)}
      onPaste={(event) => event.preventDefault()}
      onDrop={(event) => event.preventDefault()}
      // Only the clear button changes the text; typing is taken by the key handler above.
      onChange={(event) => {
        if (event.target.value === '') onRecord('');
      }}
      autoComplete="off"
      spellCheck={false}
    />
  );
}
