// Back, forward, reload and the address panel's button, for the site below.
import { ToolbarButton } from './ToolbarButton';
import { BackIcon, ForwardIcon, HouseIcon, ReloadIcon } from './ToolbarIcons';

export interface NavButtonsProps {
  onBack(): unknown;
  onForward(): unknown;
  onReload(): unknown;
  onAddress(): unknown;
}

export function NavButtons({ onBack, onForward, onReload, onAddress }: NavButtonsProps) {
  return (
    <div className="toolbar-group toolbar-nav">
      <ToolbarButton label="back" onClick={onBack}>
        <BackIcon />
      </ToolbarButton>
      <ToolbarButton label="forward" onClick={onForward}>
        <ForwardIcon />
      </ToolbarButton>
      <ToolbarButton label="reload" onClick={onReload} className="spin-on-hover">
        <ReloadIcon />
      </ToolbarButton>
      <ToolbarButton label="address" onClick={onAddress}>
        <HouseIcon />
      </ToolbarButton>
    </div>
  );
}
