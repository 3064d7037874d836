// The label of a webapp's window, "qd-" + group id + "-" + webapp label: the native host names
// the window so, and the interface mirrors the webapp's record in local storage under it.
export function webappWindowLabel(groupId: string, label: string): string {
  return `qd-${groupId}-${label}`;
}
