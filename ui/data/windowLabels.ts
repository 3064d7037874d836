// The names of the program's windows and web views, shared with the native host, which names
// them the same way:
//   "main"                            the main window (the home screen) and its one web view
//   "qd-" + group id + "-" + label    a webapp's window; the interface mirrors the webapp's record
//                                     in local storage under this label
//   window label + "_main"            the site's web view of a webapp window
//   window label + "_toolbar"         its toolbar page's web view
const webappPrefix = 'qd-';

export const mainWindowLabel = 'main';

// The group whose webapps are the search engines: the board keeps it out of sight (its tiles are
// the engine list), and the editor offers it only for its own webapps.
export const searchGroupId = 'search';

export function webappWindowLabel(groupId: string, label: string): string {
  return `${webappPrefix}${groupId}-${label}`;
}

// Which group a webapp window belongs to: the webapp label is its record's, so the group id is
// what lies between the prefix and "-" + webapp label; an empty text when the label is not such
// a window's.
export function groupIdOf(windowLabel: string, webappLabel: string): string {
  const suffix = `-${webappLabel}`;
  if (!windowLabel.startsWith(webappPrefix) || !windowLabel.endsWith(suffix) || windowLabel.length < webappPrefix.length + suffix.length) return '';
  return windowLabel.slice(webappPrefix.length, windowLabel.length - suffix.length);
}

// Windows of the search group keep their navigation buttons in view.
export function isSearchWindow(windowLabel: string): boolean {
  return windowLabel.startsWith(`${webappPrefix}${searchGroupId}`);
}

export function contentLabelOf(windowLabel: string): string {
  return `${windowLabel}_main`;
}

export function toolbarLabelOf(windowLabel: string): string {
  return `${windowLabel}_toolbar`;
}
