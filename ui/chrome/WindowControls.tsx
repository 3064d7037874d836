// The close, minimize and maximize controls that the page draws for its own window, which has no
// title bar of its own: Windows-style buttons (minimize, maximize, close) when `isWinStyle` is
// on, else three round dots (close, minimize, maximize) that turn grey while the window has no
// focus and show their signs under the pointer. Nothing is drawn on macOS, where the system
// draws its own.
import { useIsWinStyleSetting, useThemeSetting } from '../base/lookSettings';
import { useGoos } from '../windows/osType';
import { CloseIcon, ExpandIcon, MaximizeIcon, MinimizeIcon } from './ControlIcons';
import { useOwnWindowFocus } from './useOwnWindowFocus';
import { closeOwnWindow, minimizeOwnWindow, toggleMaximizeOwnWindow } from './windowActions';
import './chrome.css';

function report(action: () => Promise<void>) {
  return () => void action().catch((error: unknown) => console.error(error));
}

export function WindowControls() {
  const [isWinStyle] = useIsWinStyleSetting();
  const [theme] = useThemeSetting();
  const { goos } = useGoos();
  const focused = useOwnWindowFocus();
  if (goos === 'macOS') return null;

  if (isWinStyle) {
    return (
      <div className={`window-controls window-controls-win${theme === 'dark' ? ' dark' : ''}`}>
        <button type="button" id="titlebar-minimize" className="titlebar-button" onClick={report(minimizeOwnWindow)}>
          <MinimizeIcon />
        </button>
        <button type="button" id="titlebar-maximize" className="titlebar-button" onClick={report(toggleMaximizeOwnWindow)}>
          <MaximizeIcon />
        </button>
        <button type="button" id="titlebar-close" className="titlebar-button" onClick={report(closeOwnWindow)}>
          <CloseIcon />
        </button>
      </div>
    );
  }

  return (
    <div className={`window-controls window-controls-dots${focused ? '' : ' blurred'}`}>
      <button type="button" className="window-dot window-dot-close" aria-label="close" onClick={report(closeOwnWindow)}>
        <CloseIcon size={10} />
      </button>
      <button type="button" className="window-dot window-dot-minimize" aria-label="minimize" onClick={report(minimizeOwnWindow)}>
        <MinimizeIcon size={10} />
      </button>
      <button type="button" className="window-dot window-dot-maximize" aria-label="maximize" onClick={report(toggleMaximizeOwnWindow)}>
        <ExpandIcon size={10} />
      </button>
    </div>
  );
}
