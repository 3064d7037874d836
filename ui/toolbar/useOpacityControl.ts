// The live opacity of the site's page. The stored opacity applies at the start and whenever the
// record is rewritten; the slider applies each value at once (a value less than 200 ms after the
// last one is dropped, the next poll of the page injector brings the latest); closing the panel
// stores the value.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { leadingDebounce } from '../base/debounce';
import { logger } from '../base/logger';
import { applyOpacity } from './liveOpacity';
import type { AppsStoreOperations } from './toolbarStore';
import { saveTarget, type ToolbarWindow } from './useToolbarWindow';

function reportFailure(error: unknown) {
  console.error('【APP】更新 opacity', error);
}

export function useOpacityControl(toolbar: ToolbarWindow, store: Pick<AppsStoreOperations, 'updateWebappOpacity'>) {
  const { contentLabel, webapp } = toolbar;
  const [opacity, setOpacity] = useState(1);
  const opacityRef = useRef(1);

  const apply = useCallback((value: number) => applyOpacity(contentLabel, value), [contentLabel]);
  const handleOpacity = useMemo(() => leadingDebounce((value: number) => void apply(value).catch(reportFailure), 200), [apply]);
  // The injector's path: always applied, at its own pace.
  const runLiveOpacity = useCallback(() => apply(opacityRef.current), [apply]);

  useEffect(() => {
    if (!webapp) return;
    const stored = typeof webapp.opacity === 'number' ? webapp.opacity : 1;
    opacityRef.current = stored;
    setOpacity(stored);
    runLiveOpacity().catch(reportFailure);
  }, [webapp, runLiveOpacity]);

  const changeOpacity = useCallback(
    (value: number) => {
      logger.info('【APP】更新 opacity', value);
      opacityRef.current = value;
      setOpacity(value);
      handleOpacity(value);
    },
    [handleOpacity],
  );

  const saveOpacity = useCallback(async () => {
    const target = saveTarget(toolbar);
    logger.info('【APP】更新 opacity', target?.groupId, target?.label, opacityRef.current);
    if (target) await store.updateWebappOpacity(target.groupId, target.label, opacityRef.current);
  }, [toolbar, store]);

  return { opacity, changeOpacity, handleOpacity, runLiveOpacity, saveOpacity };
}
