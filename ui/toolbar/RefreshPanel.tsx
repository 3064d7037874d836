// The auto-refresh period in seconds, and the button that starts or stops the reloads.
import { InputNumber } from 'antd';
import { useTranslation } from 'react-i18next';
import { longestRefreshSeconds, shortestRefreshSeconds } from './autoRefresh';
import { ToolbarButton } from './ToolbarButton';
import { PauseIcon, PlayIcon } from './ToolbarIcons';

export interface RefreshPanelProps {
  seconds: number;
  running: boolean;
  onSeconds(value: number | null): void;
  onPlay(): void;
  onPause(): void;
}

export function RefreshPanel({ seconds, running, onSeconds, onPlay, onPause }: RefreshPanelProps) {
  const { t } = useTranslation();
  return (
    <div className="toolbar-panel toolbar-refresh">
      <InputNumber
        size="small"
        min={shortestRefreshSeconds}
        max={longestRefreshSeconds}
        value={seconds === 0 ? null : seconds}
        suffix={t('second')}
        onChange={(value) => onSeconds(typeof value === 'number' ? value : null)}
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
