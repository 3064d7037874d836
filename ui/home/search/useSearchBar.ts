// The search bar's state as the home screen holds it: the search text that filters the board (the
// field reports it 200 ms after the last keystroke, see SearchBar), the engine, the engine list
// and the busy flag. A search takes everything typed so far, from the field.
import type { InputRef } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useLocalStorageState } from '../../base/useLocalStorageState';
import type { AppsRecord, Webapp } from '../../data/types';
import { startupLanguage } from '../../i18n/i18n';
import { invoke } from '../../platform/core';
import type { Launcher } from '../board/openWebapps';
import { contentLabelOf, searchGroupId } from '../../data/windowLabels';
import { defaultEngine } from './defaultEngine';
import { searchUrl } from './searchUrl';

export const engineKey = 'quenda-engine';

interface SearchBarOptions {
  apps: AppsRecord | Record<string, never>;
  getApps(): Promise<AppsRecord | null>;
  launcher: Pick<Launcher, 'openWebappWindow'>;
}

export function useSearchBar({ apps, getApps, launcher }: SearchBarOptions) {
  const [engine, setEngine] = useLocalStorageState<Webapp | null>(engineKey, null);
  const [search, setSearch] = useState('');
  const [showEngineList, setShowEngineList] = useState(false);
  const [busy, setBusy] = useState(false);
  const inputRef = useRef<InputRef | null>(null);
  const latest = useRef({ engine });
  latest.current = { engine };

  // The default engine, while none is stored: checked at start and whenever the board changes.
  useEffect(() => {
    let current = true;
    getApps()
      .then((record) => {
        if (!current || !record || latest.current.engine) return;
        setEngine(defaultEngine(record, startupLanguage()));
      })
      .catch((error: unknown) => console.log('【搜索引擎】', error));
    return () => {
      current = false;
    };
  }, [apps]);

  const onSearch = useCallback(async (query: string) => {
    const { engine: chosen } = latest.current;
    if (!chosen || typeof chosen.url !== 'string') return;
    const url = searchUrl(chosen.url, query);
    setBusy(true);
    try {
      await launcher.openWebappWindow({
        group: searchGroupId,
        w: { ...chosen, url },
        // The engine's window is open already: it shows the new search.
        existCb: (label: string) => invoke('nav_to', { label: contentLabelOf(label), url }),
      });
    } finally {
      setBusy(false);
    }
  }, [launcher]);

  const changeSearchEngineCallback = useCallback(
    (record: Webapp) => {
      setEngine(record);
      setShowEngineList((shown) => !shown);
    },
    [setEngine],
  );

  const toggleEngineList = useCallback(() => setShowEngineList((shown) => !shown), []);
  const handleSearchInputFocus = useCallback(() => inputRef.current?.focus(), []);

  return {
    engine,
    search,
    setSearch,
    showEngineList,
    toggleEngineList,
    busy,
    onSearch,
    changeSearchEngineCallback,
    handleSearchInputFocus,
    inputRef,
  };
}
