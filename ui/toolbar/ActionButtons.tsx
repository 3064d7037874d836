// The right part of the bar: copy link, auto-refresh, opacity and the pin.
import { ToolbarButton } from './ToolbarButton';
import { AutoRefreshIcon, LinkIcon, OpacityIcon, PinIcon, UnpinIcon } from './ToolbarIcons';

export interface ActionButtonsProps {
  onCopyLink(): unknown;
  refreshOn: boolean;
  onRefreshPanel(): unknown;
  onOpacityPanel(): unknown;
  isPin: boolean;
  onPin(): unknown;
}

export function ActionButtons({ onCopyLink, refreshOn, onRefreshPanel, onOpacityPanel, isPin, onPin }: ActionButtonsProps) {
  return (
    <div className="toolbar-group toolbar-actions">
      <ToolbarButton label="copy link" onClick={onCopyLink}>
        <LinkIcon />
      </ToolbarButton>
      <ToolbarButton label="auto-refresh" onClick={onRefreshPanel} active={refreshOn}>
        <AutoRefreshIcon />
      </ToolbarButton>
      <ToolbarButton label="opacity" onClick={onOpacityPanel}>
        <OpacityIcon />
      </ToolbarButton>
      <ToolbarButton label={isPin ? 'unpin' : 'pin'} onClick={onPin} active={isPin}>
        {isPin ? <PinIcon /> : <UnpinIcon />}
      </ToolbarButton>
    </div>
  );
}
