// The home screen of window "main": over the wallpaper, the top row (window controls, theme switch
// and pin), the search bar with the settings entry and the board of groups and tiles, with the
// page's hot keys, the background and tile menus, the editors, the settings sheet and the batch
// open dialog. It is the page that brings the board up (the apps store with `needInit`) and that
// starts the main window's services, in this order: edge hiding, tray menu, update check, window
// chrome, the board and its editors, the global shortcuts and the automatic backup.
import { useUpdate } from 'ahooks';
import { message } from 'antd';
import { useCallback, useMemo, useRef, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { logger } from '../base/logger';
import { DragStrip, useDragRegionMarker } from '../chrome';
import { pageControl } from '../data/appsStore';
import type { Group, Webapp } from '../data/types';
import { useAppsStore } from '../data/useAppsStore';
import { GroupEditor, type GroupEditorHandle } from '../editors/GroupEditor';
import { WebappEditor, type WebappEditorHandle } from '../editors/WebappEditor';
import { openInSystemBrowser, openWebappWindow } from '../launcher';
import { useGoos } from '../windows/osType';
import { useAutoBackup } from '../backup/useAutoBackup';
import { useEdgeHiding } from '../edgeHiding/edgeHiding';
import { useShortcutService } from '../shortcuts/useShortcutService';
import { useTrayMenu } from '../tray/trayMenu';
import { useUpdateChecker } from '../updates/updateChecker';
import { SettingsEntry } from '../settings/SettingsEntry';
import { SettingsSheet } from '../settings/SettingsSheet';
import { useBackgroundSettings } from '../theme/useBackgroundSettings';
import '../theme/wallpaper.css';
import { Board } from './board/Board';
import { groupChoices } from './board/categoryIcons';
import type { GroupTools } from './board/GroupHeaderTools';
import { openTile, type Launcher } from './board/openWebapps';
import { useBatchOpen } from './board/useBatchOpen';
import { useRowLimits } from './board/useRowLimits';
import { useRowModes } from './board/useRowModes';
import { useTileMenuActions } from './board/useTileMenuActions';
import { useTileSize } from '../theme/tileSize';
import type { TileActions } from './board/WebappTile';
import './home.css';
import { useHomeMenus } from './menus/useHomeMenus';
import { useMainWindowPin } from './pin/useMainWindowPin';
import { SearchBar } from './search/SearchBar';
import { useSearchBar } from './search/useSearchBar';
import { TopRow } from './TopRow';
import { usePageHotKeys } from './usePageHotKeys';

const launcher: Launcher = { openWebappWindow, openInSystemBrowser };

const report = (tag: string) => (error: unknown) => console.log(tag, error);

export function HomeScreen() {
  logger.info('【App】rending...');
  const { t } = useTranslation();
  useEdgeHiding();
  useTrayMenu();
  useUpdateChecker({ needInit: true });
  useDragRegionMarker();
  const { goos } = useGoos();
  const macOS = goos === 'macOS';
  const { rowModeFor, setRowMode } = useRowModes();
  const { iconType, iconWidth } = useTileSize();
  const limits = useRowLimits(iconWidth);
  const { customBg } = useBackgroundSettings();
  const {
    apps,
    getApps,
    addWebapp,
    editWebapp,
    moveWebapp,
    updateGroupPosition,
    removeWebapp,
    resetGroups,
    addGroup,
    updateGroup,
    removeGroup,
  } = useAppsStore({ needInit: true });
  const categories = useMemo(() => groupChoices(t), [t]);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const webappEditor = useRef<WebappEditorHandle>(null);
  const searchBar = useSearchBar({ apps, getApps, launcher });
  const pin = useMainWindowPin();
  const groupEditor = useRef<GroupEditorHandle>(null);
  const rerender = useUpdate();
  const [messageApi, messageHolder] = message.useMessage();
  const { refreshIcon, openDefaultBrowser, centerShow } = useTileMenuActions(getApps, messageApi);

  // The settings entry opens the sheet; the menu entry and Ctrl+, open it or close it.
  const openSettings = useCallback(() => setSettingsOpen(true), []);
  const closeSettings = useCallback(() => setSettingsOpen(false), []);
  const toggleSettings = useCallback(() => setSettingsOpen((open) => !open), []);
  // The webapp editor for a new webapp, or on one of the board; the group editor on a group, or
  // empty for a new one.
  const addWebsite = useCallback(() => void webappEditor.current?.open(null), []);
  const editWebsite = useCallback(
    (groupId: string, label: string) => void webappEditor.current?.open({ groupId, label }).catch(report('【编辑】')),
    [],
  );
  const editGroup = useCallback((group: Group | null) => groupEditor.current?.open(group), []);

  const menuOperations = useMemo(
    () => ({
      reload: () => pageControl.reload(),
      addWebsite,
      addGroup: () => editGroup(null),
      toggleSettings,
      resetGroups,
      editWebsite,
      removeWebapp,
      refreshIcon,
      openDefaultBrowser: (groupId: string, label: string) => void openDefaultBrowser(groupId, label).catch(report('【打开】')),
      centerShow: (groupId: string, label: string) => void centerShow(groupId, label).catch(report('【居中】')),
    }),
    [addWebsite, editGroup, toggleSettings, resetGroups, editWebsite, removeWebapp, refreshIcon, openDefaultBrowser, centerShow],
  );
  const { menus, displayMenu, displayWebappMenu } = useHomeMenus(menuOperations, macOS, rerender);
  const { batchOpen, contextHolder } = useBatchOpen(getApps, launcher);
  usePageHotKeys({ focusSearch: searchBar.handleSearchInputFocus, toggleSettings, addWebsite }, macOS);
  useShortcutService({ defaultInit: true });
  useAutoBackup();

  const groups: Group[] = Array.isArray(apps.groups) ? apps.groups : [];
  const search = searchBar.search;

  // A tile dropped elsewhere; during a search the list shows no true order, so nothing moves. A
  // group that holds the tile's label already refuses it, and the user is told.
  const onMoveTile = useCallback(
    (from: number, to: number) => {
      if (search !== '') return;
      moveWebapp(from, to)
        .then((outcome) => {
          if (!outcome.ok) void messageApi.error(t(outcome.message));
        })
        .catch(report('【新groups】'));
    },
    [search, moveWebapp, messageApi, t],
  );

  const { onSearch: searchFor } = searchBar;
  const onSearch = useCallback((query: string) => void searchFor(query).catch(report('【搜索】')), [searchFor]);

  // The board draws again only when what it shows changes, not for every keystroke.
  const show = useMemo(() => ({ search, showEngineList: searchBar.showEngineList }), [search, searchBar.showEngineList]);

  const groupTools = useMemo<GroupTools>(
    () => ({
      moveGroup: (groupIndex, direction) => void updateGroupPosition(groupIndex, direction).catch(report('【Groups】')),
      batchOpen,
      setRowMode,
    }),
    [updateGroupPosition, batchOpen, setRowMode],
  );

  const { changeSearchEngineCallback } = searchBar;
  const tileActions = useMemo<TileActions>(
    () => ({
      open: (groupId: string, record: Webapp, boardRecord: Webapp) => openTile(groupId, record, boardRecord, launcher),
      chooseEngine: changeSearchEngineCallback,
      showMenu: (groupId: string, label: string, event: MouseEvent, occurrence: number) =>
        displayWebappMenu(groupId, label, occurrence)(event),
    }),
    [changeSearchEngineCallback, displayWebappMenu],
  );

  return (
    <div className={`home-screen blur-bg${customBg !== '' ? ' blur-custombg' : ''}`} data-screen="home" onContextMenu={displayMenu}>
      <DragStrip />
      <TopRow isPin={pin.isPin} onPin={() => void pin.handlePin().catch(report('【置顶】'))} />
      <div className="home-card">
        <SearchBar
          engine={searchBar.engine}
          busy={searchBar.busy}
          macOS={macOS}
          inputRef={searchBar.inputRef}
          settingsEntry={<SettingsEntry onClick={openSettings} />}
          onFilter={searchBar.setSearch}
          onSearch={onSearch}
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
            editGroup={editGroup}
            moveTile={onMoveTile}
          />
        )}
      </div>
      {menus}
      {contextHolder}
      {messageHolder}
      <WebappEditor ref={webappEditor} categories={categories} getApps={getApps} addWebapp={addWebapp} editWebapp={editWebapp} />
      <GroupEditor ref={groupEditor} updateGroup={updateGroup} addGroup={addGroup} removeGroup={removeGroup} />
      <SettingsSheet open={settingsOpen} onClose={closeSettings} />
    </div>
  );
}
