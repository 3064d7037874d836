// The windows that the user put out of sight (the shortcuts' hides, or a close control that
// hides window "main"), by label, in local storage so that every page sees them. The edge
// pieces of each page leave such a window alone: it is neither slid out nor brought back at a
// screen edge until something shows it again.
import { readLocalState, subscribeLocalState, writeLocalState } from '../base/localState';

export const userHiddenWindowsKey = 'qd-user-hidden';

function readLabels(): string[] {
  const stored = readLocalState<unknown>(userHiddenWindowsKey, []);
  return Array.isArray(stored) ? stored.filter((label): label is string => typeof label === 'string') : [];
}

export function isHiddenByUser(label: string): boolean {
  return readLabels().includes(label);
}

export function markHiddenByUser(labels: string[]): void {
  const held = readLabels();
  const added = labels.filter((label) => !held.includes(label));
  if (added.length > 0) writeLocalState(userHiddenWindowsKey, [...held, ...added]);
}

export function clearHiddenByUser(labels: string[]): void {
  const held = readLabels();
  const kept = held.filter((label) => !labels.includes(label));
  if (kept.length !== held.length) writeLocalState(userHiddenWindowsKey, kept);
}

// Every change of the list, made in this page or in another.
export function onHiddenByUserChange(listener: () => void): () => void {
  return subscribeLocalState(userHiddenWindowsKey, listener);
}
