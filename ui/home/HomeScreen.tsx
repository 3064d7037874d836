// The home screen of window "main": over the wallpaper, the top row (window controls, theme switch
// and pin), the search bar and the board of groups and tiles, with the page's hot keys, the
// background and tile menus and the batch open dialog. It is the page that brings the board up
// (the apps store with `needInit`).
import { SettingOutlined } from '@ant-design/icons';
import { Button } from 'antd';
import { useUpdate } from 'ahooks';
import { useCallback, useMemo, type MouseEvent } from 'react';
import { logger } from '../app/logger';
import { pageControl } from '../data/appsStore';
import type { Group, Webapp } from '../data/types';
import { useAppsStore } from '../data/useAppsStore';
import { DragStrip, useDragRegionMarker } from '../chrome';
import { openInSystemBrowser, openWebappWindow, useGoos } from '../launcher';
import { useBackgroundSettings } from '../theme/useBackgroundSettings';
import '../theme/wallpaper.css';
import { Board } from './board/Board';
import { moveGroup, moveTile } from './board/boardList';
import type { GroupTools } from './board/GroupHeaderTools';
import { openTile, type Launcher } from './board/openWebapps';
import { useBatchOpen } from './board/useBatchOpen';
import { useRowLimits } from './board/useRowLimits';
import { useRowModes } from './board/useRowModes';
import { useTileSize } from './board/tileSize';
import type { TileActions } from './board/WebappTile';
import './home.css';
import { useHomeMenus } from './menus/useHomeMenus';
import { useMainWindowPin } from './pin/useMainWindowPin';
import { SearchBar } from './search/SearchBar';
import { useSearchBar } from './search/useSearchBar';
import { TopRow } from './TopRow';
import { usePageHotKeys } from './usePageHotKeys';

const launcher: Launcher = { openWebappWindow, openInSystemBrowser };

export function HomeScreen() {
  logger.info('【App】rending...');
  useDragRegionMarker();
  const { goos } = useGoos();
  const macOS = goos === 'macOS';
  const { rowModeFor, setRowMode } = useRowModes();
  const { iconType, iconWidth } = useTileSize();
  const limits = useRowLimits(iconWidth);
  const { customBg } = useBackgroundSettings();
  const { apps, getApps, setGroups, removeWebapp, resetGroups } = useAppsStore({ needInit: true });
  const searchBar = useSearchBar({ apps, getApps, launcher });
  const pin = useMainWindowPin();
  const rerender = useUpdate();
  const menuOperations = useMemo(
    () => ({ reload: () => pageControl.reload(), resetGroups, removeWebapp }),
    [resetGroups, removeWebapp],
  );
  const { menus, displayMenu, displayWebappMenu } = useHomeMenus(menuOperations, macOS, rerender);
  const { batchOpen, contextHolder } = useBatchOpen(getApps, launcher);
  usePageHotKeys({ focusSearch: searchBar.handleSearchInputFocus }, macOS);

  const groups: Group[] = Array.isArray(apps.groups) ? apps.groups : [];
  const search = searchBar.search;

  // A tile dropped elsewhere: the order is taken from the record as stored now.
  const onMoveTile = useCallback(
    (from: number, to: number) => {
      if (search !== '') return;
      void (async () => {
        const record = await getApps();
        const next = record && moveTile(record.groups, from, to);
        if (!next) return;
        console.log('【新groups】', next);
        await setGroups(next);
      })().catch((error: unknown) => console.log('【新groups】', error));
    },
    [search, getApps, setGroups],
  );

  // The board draws again only when what it shows changes, not for every keystroke.
  const show = useMemo(() => ({ search, showEngineList: searchBar.showEngineList }), [search, searchBar.showEngineList]);

  const groupTools = useMemo<GroupTools>(
    () => ({
      moveGroup: (groupIndex, direction) => {
        getApps()
          .then((record) => {
            const next = record && moveGroup(record.groups, groupIndex, direction);
            if (next) return setGroups(next);
          })
          .catch((error: unknown) => console.log('【Groups】', error));
      },
      batchOpen,
      setRowMode,
    }),
    [getApps, setGroups, batchOpen, setRowMode],
  );

  const { changeSearchEngineCallback } = searchBar;
  const tileActions = useMemo<TileActions>(
    () => ({
      open: (groupId: string, record: Webapp, boardRecord: Webapp) => openTile(groupId, record, boardRecord, launcher),
      chooseEngine: changeSearchEngineCallback,
      showMenu: (groupId: string, label: string, event: MouseEvent) => displayWebappMenu(groupId, label)(event),
    }),
    [changeSearchEngineCallback, displayWebappMenu],
  );

  return (
    <div
      className={`home-screen blur-bg${customBg !== '' ? ' blur-custombg' : ''}`}
      data-screen="home"
      onContextMenu={displayMenu}
    >
      <DragStrip />
      <TopRow isPin={pin.isPin} onPin={() => void pin.handlePin().catch((error: unknown) => console.log('【置顶】', error))} />
      <div className="home-card">
        <SearchBar
          engine={searchBar.engine}
          typed={searchBar.typed}
          busy={searchBar.busy}
          macOS={macOS}
          inputRef={searchBar.inputRef}
          settingsEntry={<Button className="settings-entry" type="text" size="small" icon={<SettingOutlined />} />}
          onType={searchBar.setTyped}
          onSearch={() => void searchBar.onSearch()}
          onEngineClick={searchBar.toggleEngineList}
        />
        {limits && (
          <Board
            groups={groups}
            limits={limits}
            rowModeFor={rowModeFor}
            show={show}
            iconType={iconType}
            iconWidth={iconWidth}
            tileActions={tileActions}
            groupTools={groupTools}
            moveTile={onMoveTile}
          />
        )}
      </div>
      {menus}
      {contextHolder}
    </div>
  );
}
