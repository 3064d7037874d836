// The address of a tile's image: the webapp's own `icon` when the record has that field (an empty
// one leaves the image empty), else the site icon of its `url` under the current icon time. When
// the image cannot be loaded the tile shows the fallback tile image until the address changes;
// when that fails too, no image. The fallback is the program's own copy, so it shows also when
// the image server does not answer; until an image has loaded the tile shows the fallback
// in its place (`loaded` false), never a half-loaded or broken image.
import { useCallback, useState, useSyncExternalStore } from 'react';
import { subscribeLocalState } from '../../base/localState';
import { faviconTimeKey, siteIconUrl } from '../../data/favicon';
import type { Webapp } from '../../data/types';
import { builtInTileImage } from '../../images/builtInImages';

export const fallbackTileImage = () => builtInTileImage;

// The icon time as stored (null while missing): a refresh of the icons changes it, and with it
// every site icon address, without a reload of the page.
function useIconTime(): string | null {
  const subscribe = useCallback((listener: () => void) => subscribeLocalState(faviconTimeKey, listener), []);
  const read = () => {
    try {
      return window.localStorage.getItem(faviconTimeKey);
    } catch {
      return null;
    }
  };
  return useSyncExternalStore(subscribe, read, read);
}

export function tileImageAddress(webapp: Webapp): string {
  if (Object.hasOwn(webapp, 'icon')) return typeof webapp.icon === 'string' ? webapp.icon : '';
  return siteIconUrl(webapp.url);
}

export interface TileImage {
  src: string;
  // The image at `src` has loaded: until then the fallback stands in for it.
  loaded: boolean;
  onLoad: () => void;
  onError: () => void;
}

export function useTileImage(webapp: Webapp): TileImage {
  const iconTime = useIconTime();
  const address = tileImageAddress(webapp);
  // Which address failed, and how far the fallback went for it.
  const [failure, setFailure] = useState<{ address: string; time: string | null; stage: 1 | 2 } | null>(null);
  const [loadedSrc, setLoadedSrc] = useState<string | null>(null);
  const current = failure && failure.address === address && failure.time === iconTime ? failure.stage : 0;
  const onError = useCallback(() => {
    setFailure({ address, time: iconTime, stage: current === 0 ? 1 : 2 });
  }, [address, iconTime, current]);
  const src = current === 0 ? address : current === 1 ? fallbackTileImage() : '';
  const onLoad = useCallback(() => setLoadedSrc(src), [src]);
  return { src, loaded: loadedSrc === src, onLoad, onError };
}
