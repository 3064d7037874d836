// The background settings of the home screen: the built-in wallpaper, a custom wallpaper (image
// address or colour), the page opacity and the wallpaper blur. Each user (the home screen and the
// appearance panel) applies the stored values to the page body when it starts and whenever they
// change, in this page or another. Changes of the custom wallpaper, the opacity and the blur are
// stored and applied 100 ms after the last call, so a slider or a typed address writes once.
import { useDebounceFn } from 'ahooks';
import { useCallback, useEffect } from 'react';
import { useLocalStorageState } from '../base/useLocalStorageState';
import { applyBlur, applyCustomWallpaper, applyOpacity, applyWallpaper } from './backgroundStyle';
import { defaultWallpaperKey, wallpaperAddress, type WallpaperKey } from './wallpapers';

export const wallpaperKey = 'quenda-home-bg';
export const customWallpaperKey = 'quenda-custom-home-bg';
export const opacityKey = 'quenda-home-bg-opacity';
export const blurKey = 'quenda-home-bg-blur';

const changeDelay = { wait: 100 };

const bodyStyle = () => document.body.style;
const asNumber = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);
const asText = (value: unknown) => (typeof value === 'string' ? value : '');

export function useBackgroundSettings() {
  const [storedBg, setBg] = useLocalStorageState<string>(wallpaperKey, wallpaperAddress(defaultWallpaperKey));
  const [storedCustomBg, setCustomBg] = useLocalStorageState<string>(customWallpaperKey, '');
  const [storedOpacity, setOpacity] = useLocalStorageState<number>(opacityKey, 1);
  const [storedBlur, setBlur] = useLocalStorageState<number>(blurKey, 0);
  const bg = asText(storedBg);
  const customBg = asText(storedCustomBg);
  const opacity = asNumber(storedOpacity, 1);
  const blur = asNumber(storedBlur, 0);

  useEffect(() => {
    if (bg !== '') applyWallpaper(bodyStyle(), bg);
  }, [bg]);
  useEffect(() => {
    applyCustomWallpaper(bodyStyle(), customBg);
  }, [customBg]);
  useEffect(() => {
    if (opacity !== 0) applyOpacity(bodyStyle(), opacity);
  }, [opacity]);
  useEffect(() => {
    if (blur !== 0) applyBlur(bodyStyle(), blur);
  }, [blur]);

  const changeBg = useCallback(
    (key: WallpaperKey) => {
      const address = wallpaperAddress(key);
      setBg(address);
      applyWallpaper(bodyStyle(), address);
    },
    [setBg],
  );

  const { run: changeCustomBg } = useDebounceFn((text: string) => {
    setCustomBg(text);
    applyCustomWallpaper(bodyStyle(), text);
  }, changeDelay);

  const { run: changeOpacity } = useDebounceFn((value: number) => {
    setOpacity(value);
    applyOpacity(bodyStyle(), value);
  }, changeDelay);

  // A blur set to 0 here does reach the page (the stored value alone applies only when non-zero).
  const { run: changeBlur } = useDebounceFn((value: number) => {
    setBlur(value);
    applyBlur(bodyStyle(), value);
  }, changeDelay);

  return { bg, changeBg, customBg, changeCustomBg, opacity, changeOpacity, blur, changeBlur };
}
