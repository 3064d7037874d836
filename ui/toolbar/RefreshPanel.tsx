// The auto-refresh period in seconds, and the button that starts or stops the reloads.
import { longestRefreshSeconds, shortestRefreshSeconds } from './autoRefresh';
import { NumberField } from './NumberField';
import { ToolbarButton } from './ToolbarButton';
import { PauseIcon, PlayIcon } from './ToolbarIcons';
import { useToolbarText } from './toolbarTexts';

export interface RefreshPanelProps {
  seconds: number;
  running: boolean;
  onSeconds(value: number | null): void;
  onPlay(): void;
  onPause(): void;
}

export function RefreshPanel({ seconds, running, onSeconds, onPlay, onPause }: RefreshPanelProps) {
  const second = useToolbarText('second');
  return (
    <div className="toolbar-panel toolbar-refresh">
      <NumberField
        min={shortestRefreshSeconds}
        max={longestRefreshSeconds}
        value={seconds === 0 ? null : seconds}
        suffix={second}
        onChange={onSeconds}
      />
      {running ? (
        <ToolbarButton label="pause" onClick={onPause}>
          <PauseIcon />
        </ToolbarButton>
      ) : (
        <ToolbarButton label="play" onClick={onPlay}>
          <PlayIcon />
        </ToolbarButton>
      )}
    </div>
  );
}
