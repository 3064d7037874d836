// The small square icon at the end of the link field: the webapp's current icon. A click turns
// the custom-icon switch on or off.
import { Avatar, Tooltip } from 'antd';
import { PictureOutlined } from '@ant-design/icons';

interface Props {
  icon: string;
  tooltip: string;
  onToggle(): void;
}

export function UrlIconAvatar({ icon, tooltip, onToggle }: Props) {
  return (
    <Tooltip title={tooltip}>
      <Avatar
        shape="square"
        size={20}
        src={icon || undefined}
        icon={icon ? undefined : <PictureOutlined />}
        onClick={onToggle}
        style={{ cursor: 'pointer', flex: 'none' }}
        data-testid="url-icon-avatar"
      />
    </Tooltip>
  );
}
