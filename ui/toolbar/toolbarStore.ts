// The apps-store operations the toolbar saves through (never initialising the board).
import type { useAppsStore } from '../data/useAppsStore';

export type AppsStoreOperations = Pick<
  ReturnType<typeof useAppsStore>,
  'updateWebappOpacity' | 'updateWebappIsTop' | 'updateWebappPosition'
>;
