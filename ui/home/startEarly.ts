// What the main page starts before it renders anything: the home screen's code, the board's
// initialisation (the store read, and on a new installation the catalogue download) and the wait
// for the board's row limits. Each would otherwise wait for the route to render and the home
// screen to be laid out.
import { startInitialisation } from '../data/appsStore';
import { noteWidthKnown } from './board/useRowLimits';

// The hash routes that show the home screen: none, or "/" (with or without a query).
export function isHomeHash(hash: string): boolean {
  const path = hash.replace(/^#/, '').split('?')[0];
  return path === '' || path === '/';
}

export function startHomeEarly(hash: string): void {
  if (!isHomeHash(hash)) return;
  // The board's row limits are due 120 ms after the width is first known: from now.
  noteWidthKnown();
  // A failure reaches the home screen, which reports it when it asks for the board.
  startInitialisation().catch(() => undefined);
  // The same chunk the home route loads; a failure here is met again, and shown, by the route.
  import('./HomeRoute').catch(() => undefined);
}
