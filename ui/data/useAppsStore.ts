// The apps store as components take it: the board operations, and `apps`, the record as of this
// component's last initialisation or operation (an empty object before that). The home screen
// takes it with `needInit` (the default), which brings the board up once per page; every other
// user passes false.
import { useCallback, useLayoutEffect, useMemo, useState } from 'react';
import { logger } from '../base/logger';
import * as store from './appsStore';
import type { WebappEdit } from './saveWebapp';
import type { AppsRecord, Group, Webapp } from './types';

export interface AppsStoreOptions {
  needInit?: boolean;
}

export function useAppsStore({ needInit = true }: AppsStoreOptions = {}) {
  const [apps, setApps] = useState<AppsRecord | Record<string, never>>({});
  const applied = useCallback((record: AppsRecord) => setApps(record), []);

  useLayoutEffect(() => {
    if (needInit) store.initialiseApps(applied).catch((error: unknown) => logger.error('【初始化】APP', error));
    // Only when first laid out: the initialisation belongs to the page's start.
  }, []);

  const operations = useMemo(
    () => ({
      getApps: store.getApps,
      setGroups: (groups: Group[]) => store.setGroups(groups, applied),
      moveWebapp: (from: number, to: number) => store.moveWebapp(from, to, applied),
      addWebapp: (groupId: string, webapp: Webapp) => store.addWebapp(groupId, webapp, applied),
      editWebapp: (edit: WebappEdit) => store.editWebapp(edit, applied),
      updateGroupPosition: (index: number, direction: -1 | 1) => store.updateGroupPosition(index, direction, applied),
      resetGroups: () => store.resetGroups(applied),
      removeWebapp: (groupId: string, label: string, occurrence?: number) => store.removeWebapp(groupId, label, occurrence, applied),
      updateWebappOpacity: (groupId: string, label: string, opacity: number) =>
        store.updateWebappOpacity(groupId, label, opacity, applied),
      updateWebappIsTop: (groupId: string, label: string, isTop: boolean) =>
        store.updateWebappIsTop(groupId, label, isTop, applied),
      updateWebapp: (groupId: string, label: string, webapp: Webapp) => store.updateWebapp(groupId, label, webapp, applied),
      updateWebappPosition: (groupId: string, label: string, x: number, y: number) =>
        store.updateWebappPosition(groupId, label, x, y, applied),
      addGroup: (group: Group) => store.addGroup(group, applied),
      updateGroup: (groupId: string, name: string, icon: string) => store.updateGroup(groupId, name, icon, applied),
      removeGroup: (groupId: string) => store.removeGroup(groupId, applied),
      resetApp: () => store.resetApp(applied),
    }),
    [applied],
  );

  return { apps, ...operations };
}
