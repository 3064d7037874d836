// Which webapp a toolbar page belongs to: its window label is "qd-" + group id + "-" + webapp
// label, and the webapp label is its record's, so the group id is what lies between.
export function groupIdOf(windowLabel: string, webappLabel: string): string {
  const suffix = `-${webappLabel}`;
  if (!windowLabel.startsWith('qd-') || !windowLabel.endsWith(suffix) || windowLabel.length < 3 + suffix.length) return '';
  return windowLabel.slice(3, windowLabel.length - suffix.length);
}

// Windows of the search group keep their navigation buttons in view.
export function isSearchWindow(windowLabel: string): boolean {
  return windowLabel.startsWith('qd-search');
}
