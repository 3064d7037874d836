// The address of a tile's image: the webapp's own `icon` when the record has that field (an empty
// one leaves the image empty), else the site icon of its `url` under the current icon time. When
// the image cannot be loaded the tile shows the fallback tile image until the address changes;
// when that fails too, no image.
import { useCallback, useState, useSyncExternalStore } from 'react';
import { subscribeLocalState } from '../../app/localState';
import { faviconTimeKey, siteIconUrl } from '../../data/favicon';
import { imageBase } from '../../data/serverSelector';
import type { Webapp } from '../../data/types';

export const fallbackTileImage = () => `${imageBase()}quenda.png`;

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

export function useTileImage(webapp: Webapp): { src: string; onError: () => void } {
  const iconTime = useIconTime();
  const address = tileImageAddress(webapp);
  // Which address failed, and how far the fallback went for it.
  const [failure, setFailure] = useState<{ address: string; time: string | null; stage: 1 | 2 } | null>(null);
  const current = failure && failure.address === address && failure.time === iconTime ? failure.stage : 0;
  const onError = useCallback(() => {
    setFailure({ address, time: iconTime, stage: current === 0 ? 1 : 2 });
  }, [address, iconTime, current]);
  const src = current === 0 ? address : current === 1 ? fallbackTileImage() : '';
  return { src, onError };
}
