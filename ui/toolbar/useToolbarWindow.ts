// The window a toolbar page belongs to: its label, its site's web view, and its record with the
// group id and webapp label under which every save names it.
import { useMemo } from 'react';
import { useWindowRecord, type WindowRecord } from '../data/useWindowRecord';
import { contentLabelOf, groupIdOf } from '../data/windowLabels';
import { currentWindowLabel } from '../platform/window';

export interface ToolbarWindow extends WindowRecord {
  windowLabel: string;
  contentLabel: string;
}

export function useToolbarWindow(): ToolbarWindow {
  const windowLabel = useMemo(currentWindowLabel, []);
  const record = useWindowRecord();
  return { ...record, windowLabel, contentLabel: contentLabelOf(windowLabel) };
}

// The names a save uses for the record (the last one the page had), or null without a record:
// a window without a record stores nothing.
export function saveTarget(toolbar: Pick<ToolbarWindow, 'windowLabel' | 'webappRef'>): { groupId: string; label: string } | null {
  const record = toolbar.webappRef.current;
  if (!record) return null;
  return { groupId: groupIdOf(toolbar.windowLabel, record.label), label: record.label };
}
