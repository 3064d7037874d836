// Puts the stored theme on the page body as the attribute `theme-mode` ("dark", or absent for
// the light theme), which the stylesheets follow. Every page does, the toolbar pages included.
import { useLayoutEffect } from 'react';
import { useThemeSwitch } from './useThemeSwitch';

export const themeModeAttribute = 'theme-mode';

export function useThemeModeAttribute(): boolean {
  const { isDark } = useThemeSwitch();
  useLayoutEffect(() => {
    if (isDark) document.body.setAttribute(themeModeAttribute, 'dark');
    else document.body.removeAttribute(themeModeAttribute);
  }, [isDark]);
  return isDark;
}
