// The apps-store operations the toolbar saves through (never initialising the board). They are
// the store's own, without a component's copy of the record: the toolbar reads its record from
// the local-storage mirror that each of them rewrites.
import { updateWebappIsTop, updateWebappOpacity, updateWebappPosition } from '../data/appsStore';

export const toolbarStore = {
  updateWebappOpacity: (groupId: string, label: string, opacity: number) => updateWebappOpacity(groupId, label, opacity),
  updateWebappIsTop: (groupId: string, label: string, isTop: boolean) => updateWebappIsTop(groupId, label, isTop),
  updateWebappPosition: (groupId: string, label: string, x: number, y: number) => updateWebappPosition(groupId, label, x, y),
};

export type AppsStoreOperations = typeof toolbarStore;
