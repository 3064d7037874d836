// The toolbar page of a webapp window, 40 pixels across the top of it: back, forward, reload and
// the address field for the site below, copy link, auto-refresh, live opacity and the
// always-on-top pin, with the window controls and the drag strip the window has no title bar
// for. It keeps the site's pages styled and scripted (the page injector) and remembers where the
// window was left (the position keeper).
import { useCallback, useEffect, useRef, useState } from 'react';
import { logger } from '../base/logger';
import { useIsWinStyleSetting, useThemeSetting } from '../base/lookSettings';
import { DragStrip } from '../chrome/DragStrip';
import { WindowControls } from '../chrome/WindowControls';
import { contentUrl, navigateContent, runInContent } from '../launcher/contentView';
import { writeText } from '../platform/clipboard';
import { useEdgeHiding } from '../edgeHiding/edgeHiding';
import { ActionButtons } from './ActionButtons';
import { AddressPanel } from './AddressPanel';
import { addressToUrl } from './addressUrl';
import { NavButtons } from './NavButtons';
import { OpacityPanel } from './OpacityPanel';
import { RefreshPanel } from './RefreshPanel';
import { ToolbarButton } from './ToolbarButton';
import { toolbarStore as store } from './toolbarStore';
import { ReturnIcon } from './ToolbarIcons';
import { useAutoRefresh } from './useAutoRefresh';
import { useOpacityControl } from './useOpacityControl';
import { usePageInjector } from './usePageInjector';
import { usePin } from './usePin';
import { usePositionKeeper } from './usePositionKeeper';
import { useToolbarFocus } from './useToolbarFocus';
import { useToolbarWindow } from './useToolbarWindow';
import './toolbar.css';
import './panels.css';

type Panel = 'nav' | 'blend' | 'refresh' | null;

export function ToolbarScreen() {
  useEdgeHiding();
  const toolbar = useToolbarWindow();
  const { windowLabel, contentLabel, webapp } = toolbar;
  const [isWinStyle] = useIsWinStyleSetting();
  usePositionKeeper(toolbar, store);
  const refresh = useAutoRefresh(webapp?.label ?? windowLabel, contentLabel);
  const [theme] = useThemeSetting();
  const isFocus = useToolbarFocus(windowLabel);
  const opacity = useOpacityControl(toolbar, store);
  usePageInjector(toolbar, opacity.runLiveOpacity);
  const { isPin, handlePin } = usePin(toolbar, store);

  const [panel, setPanel] = useState<Panel>(null);
  // The drag strip reads it while the slider is dragged across it.
  const showBlendRef = useRef(false);
  showBlendRef.current = panel === 'blend';
  const [address, setAddress] = useState('');

  useEffect(() => logger.info('windowLabel', windowLabel), [windowLabel]);

  const loadAddress = useCallback(async () => setAddress(await contentUrl(contentLabel)), [contentLabel]);

  const openPanel = (next: Exclude<Panel, null>) => {
    setPanel(next);
    if (next === 'nav') void loadAddress().catch(() => undefined);
  };
  const closePanels = async () => {
    const was = panel;
    setPanel(null);
    if (was === 'nav') await loadAddress();
    if (was === 'blend') await opacity.saveOpacity();
  };

  const copyLink = async () => writeText(await contentUrl(contentLabel));

  return (
    <div className={`toolbar-screen ${theme}`} data-screen="toolbar">
      <DragStrip showBlendRef={showBlendRef} />
      <div className={`toolbar-bar${isWinStyle ? ' win-style' : ''}`}>
        {!isFocus && <h6 className="toolbar-title">{webapp?.title ?? ''}</h6>}
        <div className="toolbar-left">
          {isFocus && panel === null && (
            <NavButtons
              onBack={() => runInContent(contentLabel, 'history.back()')}
              onForward={() => runInContent(contentLabel, 'history.forward()')}
              onReload={() => runInContent(contentLabel, 'location.reload()')}
              onAddress={() => openPanel('nav')}
            />
          )}
          {panel !== null && (
            <ToolbarButton label="close panel" onClick={closePanels}>
              <ReturnIcon />
            </ToolbarButton>
          )}
          {panel === 'nav' && (
            <AddressPanel address={address} onChange={setAddress} onEnter={(text) => navigateContent(contentLabel, addressToUrl(text))} />
          )}
          {panel === 'blend' && <OpacityPanel value={opacity.opacity} onChange={opacity.changeOpacity} />}
          {panel === 'refresh' && (
            <RefreshPanel
              seconds={refresh.setting.seconds}
              running={refresh.setting.enable}
              onSeconds={refresh.changeSeconds}
              onPlay={refresh.play}
              onPause={refresh.pause}
            />
          )}
        </div>
        {panel === null && (
          <div className="toolbar-right">
            <ActionButtons
              onCopyLink={copyLink}
              refreshOn={refresh.setting.enable}
              onRefreshPanel={() => openPanel('refresh')}
              onOpacityPanel={() => openPanel('blend')}
              isPin={isPin}
              onPin={handlePin}
            />
          </div>
        )}
      </div>
      <div className={`toolbar-controls ${isWinStyle ? 'right' : 'left'}`}>
        <WindowControls />
      </div>
    </div>
  );
}
