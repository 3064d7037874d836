// The edge hiding switch of the settings sheet, in local storage (JSON boolean, off by default),
// followed by every page without a reload.
import { readLocalState, subscribeLocalState } from '../base/localState';

export const edgeHideKey = 'windowEdgeHideSingle';

export function edgeHidingOn(): boolean {
  return readLocalState<unknown>(edgeHideKey, false) === true;
}

export function onEdgeHidingChange(listener: (on: boolean) => void): () => void {
  return subscribeLocalState(edgeHideKey, () => listener(edgeHidingOn()));
}
