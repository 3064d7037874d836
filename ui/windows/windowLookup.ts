// Finding one of the program's windows by its label, among all windows.
import { getAllWindows, type Window } from '../platform/window';

export async function findWindowByLabel(label: string): Promise<Window | null> {
  const windows = await getAllWindows();
  return windows.find((window) => window.label === label) ?? null;
}
