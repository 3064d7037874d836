// What the main page starts before it renders anything: the home screen's code and the board's
// initialisation (the store read, and on a new installation the catalogue download). Both would
// otherwise wait for the route to render and the home screen to be laid out, one after the other.
import { startInitialisation } from '../data/appsStore';

// The hash routes that show the home screen: none, or "/" (with or without a query).
export function isHomeHash(hash: string): boolean {
  const path = hash.replace(/^#/, '').split('?')[0];
  return path === '' || path === '/';
}

export function startHomeEarly(hash: string): void {
  if (!isHomeHash(hash)) return;
  // A failure reaches the home screen, which reports it when it asks for the board.
  startInitialisation().catch(() => undefined);
  // The same chunk the home route loads; a failure here is met again, and shown, by the route.
  import('./HomeRoute').catch(() => undefined);
}
