// The top 40 pixels of the home screen, above the drag strip: the window controls and the row of
// small buttons (theme switch and pin) on the other side. In Windows style the controls stand at
// the right and the buttons 16 pixels from the left; else the controls at the left and the
// buttons 24 pixels from the right. Presses between them fall through to the drag strip.
import { useIsWinStyleSetting } from '../base/lookSettings';
import { WindowControls } from '../chrome';
import { ThemeRef } from '../theme/ThemeRef';
import { PinButton } from './pin/PinButton';

interface TopRowProps {
  isPin: boolean;
  onPin(): void;
}

export function TopRow({ isPin, onPin }: TopRowProps) {
  const [isWinStyle] = useIsWinStyleSetting();
  return (
    <div className={`home-top${isWinStyle ? ' win-style' : ''}`}>
      <div className="home-top-controls">
        <WindowControls />
      </div>
      <div className="home-top-buttons">
        <ThemeRef />
        <PinButton isPin={isPin} onPin={onPin} />
      </div>
    </div>
  );
}
