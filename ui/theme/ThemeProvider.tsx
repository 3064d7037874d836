// Puts the stored theme on the page: the body attribute `theme-mode` ("dark", or absent for the
// light theme), which the stylesheets follow, and the widget kit's dark or light palette for
// every component below. The application component wraps every route in it, so the home screen
// and the webapp toolbar follow one setting.
import { ConfigProvider, theme as kitTheme } from 'antd';
import { useLayoutEffect, useMemo, type ReactNode } from 'react';
import { useThemeSwitch } from './useThemeSwitch';

export const themeModeAttribute = 'theme-mode';

// The accent of the interface: highlighted menu entries, the busy sign, the wallpaper frame.
export const accentColour = '#45b787';

export function ThemeProvider({ children }: { children: ReactNode }) {
  const { isDark } = useThemeSwitch();

  useLayoutEffect(() => {
    if (isDark) document.body.setAttribute(themeModeAttribute, 'dark');
    else document.body.removeAttribute(themeModeAttribute);
  }, [isDark]);

  const config = useMemo(
    () => ({
      algorithm: isDark ? kitTheme.darkAlgorithm : kitTheme.defaultAlgorithm,
      token: { colorPrimary: accentColour },
    }),
    [isDark],
  );

  return <ConfigProvider theme={config}>{children}</ConfigProvider>;
}
