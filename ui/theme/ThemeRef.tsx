// The theme switch button: a moon in the dark theme, a sun in the light one; a click toggles.
import { MoonOutlined, SunOutlined } from '@ant-design/icons';
import { Button } from 'antd';
import { useTranslation } from 'react-i18next';
import { useThemeSwitch } from './useThemeSwitch';

export function ThemeRef() {
  const { t } = useTranslation();
  const { isDark, switchMode } = useThemeSwitch();
  return (
    <Button
      className="theme-switch"
      type="text"
      size="small"
      aria-label={t('theme')}
      data-theme-switch={isDark ? 'dark' : 'light'}
      icon={isDark ? <MoonOutlined /> : <SunOutlined />}
      onClick={switchMode}
    />
  );
}
