// The size of the board's tiles, set in the appearance panel: the icon size class (the edge of
// every tile's square image) and the tile width (which also sets how many tiles fill a row).
import { useLocalStorageState } from '../base/useLocalStorageState';
import { defaultTileWidth, validTileWidth } from './rowLimits';

export const iconTypeKey = 'iconType';
export const iconWidthKey = 'iconWidth';

// Icon size classes with the edge of the image in pixels and the text key of their name.
export const iconSizes = [
  { value: 'extra-extra-small', pixels: 20, textKey: 'extraExtraSmall' },
  { value: 'extra-small', pixels: 24, textKey: 'extraSmall' },
  { value: 'small', pixels: 32, textKey: 'small' },
  { value: 'default', pixels: 40, textKey: 'standardSize' },
  { value: 'medium', pixels: 48, textKey: 'medium' },
  { value: 'large', pixels: 72, textKey: 'large' },
  { value: 'extra-large', pixels: 128, textKey: 'extraLarge' },
] as const;

export type IconType = (typeof iconSizes)[number]['value'];

export const defaultIconType: IconType = 'default';
export const minTileWidth = 40;
export const maxTileWidth = 300;

export function iconPixels(iconType: unknown): number {
  return (iconSizes.find((size) => size.value === iconType) ?? iconSizes[3]).pixels;
}

export function useTileSize() {
  const [iconType, setIconType] = useLocalStorageState<string>(iconTypeKey, defaultIconType);
  const [storedWidth, setIconWidth] = useLocalStorageState<number>(iconWidthKey, defaultTileWidth);
  return { iconType, setIconType, iconWidth: validTileWidth(storedWidth), setIconWidth };
}
