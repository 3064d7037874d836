// The row mode of each group ("O", "T" or "M"), kept under `rowGroups` by group id. An entry
// stays when its group is deleted.
import { useCallback } from 'react';
import { useLocalStorageState } from '../../base/useLocalStorageState';
import { rowModeOf, type RowMode } from '../../theme/rowLimits';

export const rowGroupsKey = 'rowGroups';

export function useRowModes() {
  const [rowGroups, setRowGroups] = useLocalStorageState<Record<string, RowMode>>(rowGroupsKey, {});
  const rowModeFor = useCallback((groupId: string) => rowModeOf(rowGroups, groupId), [rowGroups]);
  const setRowMode = useCallback(
    (groupId: string, mode: RowMode) =>
      setRowGroups((current) => ({ ...(current !== null && typeof current === 'object' ? current : {}), [groupId]: mode })),
    [setRowGroups],
  );
  return { rowModeFor, setRowMode };
}
