// Shared look settings that several pages read: the theme ("light" or "dark", set by the theme
// switch) and the style of the window controls (Windows-style buttons at the right, or the
// round dots at the left; set in the appearance panel). Both live in local storage, so a change
// made in one page reaches the home screen and every webapp toolbar at once.
import { useLocalStorageState, type SetLocalState } from './useLocalStorageState';

export type Theme = 'light' | 'dark';

export const themeKey = 'theme';
export const isWinStyleKey = 'isWinStyle';

export const defaultTheme: Theme = 'light';
export const defaultIsWinStyle = false;

export function useThemeSetting(): [Theme, SetLocalState<Theme>] {
  const [stored, setTheme] = useLocalStorageState<Theme>(themeKey, defaultTheme);
  // Only "dark" is dark; anything else stored there reads as the light theme.
  return [stored === 'dark' ? 'dark' : 'light', setTheme];
}

export function useIsWinStyleSetting(): [boolean, SetLocalState<boolean>] {
  const [stored, setIsWinStyle] = useLocalStorageState<boolean>(isWinStyleKey, defaultIsWinStyle);
  return [stored === true, setIsWinStyle];
}
