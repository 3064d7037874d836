// The theme switch over the shared `theme` setting: a change made in one page reaches the others
// through the storage event, so window "main" and every webapp toolbar switch together.
import { useCallback } from 'react';
import { useThemeSetting } from '../base/lookSettings';

export function useThemeSwitch() {
  const [theme, setTheme] = useThemeSetting();
  const switchMode = useCallback(() => setTheme(theme === 'dark' ? 'light' : 'dark'), [theme, setTheme]);
  return { theme, setTheme, switchMode, isDark: theme === 'dark' };
}
