// A press on a select in the settings sheet. The widget kit focuses the select's input when it is
// pressed, and WebKit then scrolls the panel around it back to its top a moment later: the select
// the user pressed went out of sight and its list opened detached from it, cut at the window's
// bottom. The input takes the focus here first, without scrolling, so the select finds it focused
// and the panel stays where the user left it.
import type { MouseEvent } from 'react';

export function focusSelectWithoutScroll(event: MouseEvent) {
  const input = (event.target as Element).closest('.ant-select')?.querySelector('input');
  if (input && document.activeElement !== input) input.focus({ preventScroll: true });
}
