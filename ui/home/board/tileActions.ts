// The three tile actions of the tile menu that need more than the store: rebuild a site's icon,
// open a site in the system browser, and bring a webapp's open window to the middle of its
// screen. Each reads the board afresh and does nothing when the record or the webapp is missing.
import { writeLocalState } from '../../base/localState';
import { logger } from '../../base/logger';
import { faviconTimeKey, requestFavicon } from '../../data/favicon';
import type { AppsRecord, Webapp } from '../../data/types';
import { isWebLink } from '../../data/webLink';
import { webappWindowLabel } from '../../data/windowLabels';
import { openInSystemBrowser } from '../../launcher';
import { findWindowByLabel } from '../../windows/windowLookup';

export type GetApps = () => Promise<AppsRecord | null>;
// An action on one webapp of the board, answering how it went.
export type TileAction<Outcome> = (getApps: GetApps, groupId: string, label: string) => Promise<Outcome>;

export async function findWebapp(getApps: GetApps, groupId: string, label: string): Promise<Webapp | null> {
  const record = await getApps();
  const group = record?.groups.find((candidate) => candidate.id === groupId);
  return group?.webapps.find((webapp) => webapp.label === label) ?? null;
}

// Asks the favicon service to build the site's icon again; when it has, every site icon address
// gets a new time, so each tile that shows a site icon loads it afresh. True when rebuilt.
export async function refreshIcon(getApps: GetApps, groupId: string, label: string): Promise<boolean> {
  const webapp = await findWebapp(getApps, groupId, label);
  if (!webapp) return false;
  const rebuilt = await requestFavicon(webapp.url, true);
  if (rebuilt) writeLocalState(faviconTimeKey, Date.now());
  logger.info('【刷新图标】', rebuilt);
  return rebuilt;
}

// Opens the webapp's link in the system browser. Only web links go there: a record whose link is
// anything else (an old or imported one) is refused with `invalidURL`.
export async function openDefaultBrowser(getApps: GetApps, groupId: string, label: string): Promise<'opened' | 'invalidURL' | 'missing'> {
  const webapp = await findWebapp(getApps, groupId, label);
  if (!webapp) return 'missing';
  if (!isWebLink(webapp.url)) return 'invalidURL';
  await openInSystemBrowser(webapp.url);
  return 'opened';
}

// Centres the webapp's window on its screen and gives it the focus; `windowNotOpen` when the
// window is not open.
export async function centerShow(getApps: GetApps, groupId: string, label: string): Promise<'shown' | 'windowNotOpen' | 'missing'> {
  const webapp = await findWebapp(getApps, groupId, label);
  if (!webapp) return 'missing';
  const window = await findWindowByLabel(webappWindowLabel(groupId, webapp.label));
  if (!window) return 'windowNotOpen';
  await window.center();
  await window.setFocus();
  return 'shown';
}
