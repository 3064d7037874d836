// Puts the stored theme on the page (see useThemeModeAttribute) and gives every component below
// the widget kit's dark or light palette. The application component wraps every route in it, so
// the home screen follows the same setting as the webapp toolbars.
import { ConfigProvider, theme as kitTheme } from 'antd';
import { useMemo, type ReactNode } from 'react';
import { useThemeModeAttribute } from './useThemeModeAttribute';

export { themeModeAttribute } from './useThemeModeAttribute';

// The accent of the interface: highlighted menu entries, the busy sign, the wallpaper frame.
export const accentColour = '#45b787';

export function ThemeProvider({ children }: { children: ReactNode }) {
  const isDark = useThemeModeAttribute();

  const config = useMemo(
    () => ({
      algorithm: isDark ? kitTheme.darkAlgorithm : kitTheme.defaultAlgorithm,
      token: { colorPrimary: accentColour },
    }),
    [isDark],
  );

  return <ConfigProvider theme={config}>{children}</ConfigProvider>;
}
