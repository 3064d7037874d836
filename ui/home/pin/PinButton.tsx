// The pin of window "main": a pin while the window stays on top, a struck-out pin while not.
import { PushpinFilled, PushpinOutlined } from '@ant-design/icons';
import { Button } from 'antd';

interface PinButtonProps {
  isPin: boolean;
  onPin(): void;
}

export function PinButton({ isPin, onPin }: PinButtonProps) {
  return (
    <Button
      className={`pin-switch${isPin ? ' pinned' : ''}`}
      type="text"
      size="small"
      aria-pressed={isPin}
      icon={isPin ? <PushpinFilled /> : <span className="struck-out"><PushpinOutlined /></span>}
      onClick={onPin}
    />
  );
}
