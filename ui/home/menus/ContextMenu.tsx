// A context menu at the pointer. It closes on a window resize, a right click, a click, a scroll,
// the loss of focus and Escape. Up and Down move the focus between the entries (wrapping), Enter
// or Space choose the focused one, and any other key is offered to the entries' key tests.
// Choosing an entry runs its action at once; the menu closes when the entry's feedback (its
// opacity rising from 0.4 to 1 in 120 ms) has ended.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import type { KeyPress } from '../hotKeys';
import { isEntry, menuPosition, nextFocus, type MenuEntry, type MenuLine } from './menuEntries';

export interface MenuPlace {
  x: number;
  y: number;
}

interface ContextMenuProps {
  id: string;
  place: MenuPlace | null;
  lines: MenuLine[];
  onClose(): void;
  // Tells apart the right click that opened this menu from a later one.
  isOpeningEvent(event: Event): boolean;
}

export const feedbackMs = 120;

export function ContextMenu({ id, place, lines, onClose, isOpeningEvent }: ContextMenuProps) {
  const ref = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState<MenuPlace | null>(null);
  const [focused, setFocused] = useState(-1);
  const [chosen, setChosen] = useState<string | null>(null);
  const entries = lines.filter(isEntry);
  const latest = useRef({ entries, focused, chosen, onClose });
  latest.current = { entries, focused, chosen, onClose };

  // The close that follows a choice. It belongs to the opening in which the entry was chosen: a
  // menu opened again (or another menu opened) before it fires stays open.
  const closeAfterFeedback = useRef<number | undefined>(undefined);

  // Measured before the first paint, so the menu never shows outside the page.
  useLayoutEffect(() => {
    setFocused(-1);
    setChosen(null);
    if (!place || !ref.current) {
      setPosition(null);
      return;
    }
    const { offsetWidth, offsetHeight } = ref.current;
    setPosition(menuPosition(place.x, place.y, offsetWidth, offsetHeight, window.innerWidth, window.innerHeight));
  }, [place]);

  useLayoutEffect(
    () => () => {
      window.clearTimeout(closeAfterFeedback.current);
      closeAfterFeedback.current = undefined;
    },
    [place],
  );

  const choose = (entry: MenuEntry) => {
    if (latest.current.chosen !== null) return;
    setChosen(entry.key);
    entry.action();
    closeAfterFeedback.current = window.setTimeout(() => {
      closeAfterFeedback.current = undefined;
      latest.current.onClose();
    }, feedbackMs);
  };

  useEffect(() => {
    if (!place) return;
    const close = () => latest.current.onClose();
    const onContextMenu = (event: Event) => {
      if (!isOpeningEvent(event)) close();
    };
    const onClick = (event: MouseEvent) => {
      if (ref.current?.contains(event.target as Node)) return;
      close();
    };
    const onKey = (event: KeyboardEvent) => {
      const { entries: current, focused: at, chosen: taken } = latest.current;
      // A menu whose entry was chosen only shows the choice until it closes: the keys pressed
      // meanwhile are the page's again (a second Ctrl+, closes the sheet the first one opened).
      if (taken !== null) return;
      let handled = true;
      if (event.key === 'Escape') close();
      else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') setFocused(nextFocus(current.length, at, event.key === 'ArrowDown' ? 1 : -1));
      else if (event.key === 'Enter' || event.key === ' ') {
        if (at >= 0 && current[at]) choose(current[at]);
      } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
        // No entry has a submenu.
      } else {
        const match = current.find((entry) => entry.keyTest?.(event as KeyPress));
        if (match) choose(match);
        else handled = false;
      }
      if (handled) {
        // The page's own hot keys do not act on a key the menu took.
        event.preventDefault();
        event.stopPropagation();
      }
    };
    // Scrolls of any element, and keys before the page's own hot keys: in the capture phase.
    const listeners: [string, EventListener, boolean][] = [
      ['resize', close, false],
      ['contextmenu', onContextMenu, false],
      ['click', onClick as EventListener, false],
      ['scroll', close, true],
      ['blur', close, false],
      ['keydown', onKey as EventListener, true],
    ];
    for (const [name, listener, capture] of listeners) window.addEventListener(name, listener, capture);
    return () => {
      for (const [name, listener, capture] of listeners) window.removeEventListener(name, listener, capture);
    };
  }, [place]);

  if (!place) return null;
  let entryIndex = -1;
  return createPortal(
    <div
      ref={ref}
      id={id}
      className="context-menu"
      role="menu"
      style={{ left: position?.x ?? place.x, top: position?.y ?? place.y, visibility: position ? 'visible' : 'hidden' }}
      onContextMenu={(event) => event.preventDefault()}
    >
      {lines.map((line, index) => {
        if (line === 'separator') return <div key={`separator-${index}`} className="context-menu-separator" role="separator" />;
        const at = ++entryIndex;
        const classes = ['context-menu-entry'];
        if (at === focused) classes.push('active');
        if (chosen === line.key) classes.push('chosen');
        return (
          <div
            key={line.key}
            className={classes.join(' ')}
            role="menuitem"
            data-entry={line.key}
            onMouseEnter={() => setFocused(at)}
            onMouseLeave={() => setFocused(-1)}
            onClick={() => choose(line)}
          >
            <span>{line.label}</span>
            {line.shortcut && <span className="context-menu-shortcut">{line.shortcut}</span>}
          </div>
        );
      })}
    </div>,
    document.body,
  );
}
