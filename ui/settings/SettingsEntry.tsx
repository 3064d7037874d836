// The settings entry: the settings icon, 24 pixels, at the end of the home screen's search field.
import { SettingOutlined } from '@ant-design/icons';

export function SettingsEntry({ onClick }: { onClick(): void }) {
  return (
    <SettingOutlined
      role="button"
      aria-label="settings"
      className="settings-entry"
      style={{ fontSize: 24, cursor: 'pointer' }}
      onClick={onClick}
    />
  );
}
