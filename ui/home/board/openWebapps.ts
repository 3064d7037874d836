// Opening webapps from the board: one tile, or every webapp of a group at once. A webapp marked
// `defaultBrowser` goes to the system browser; every other one to the window launcher, which
// checks the site, brings an open window forward or opens a new one.
import type { AppsRecord, Webapp } from '../../data/types';
import type { Window } from '../../platform/window';

export interface OpenOptions {
  group: string;
  w: Webapp;
  existCb?: (label: string) => unknown;
  runCb?: (window: Window) => unknown;
}

export interface Launcher {
  openWebappWindow(options: OpenOptions): Promise<void>;
  openInSystemBrowser(url: string): Promise<void>;
}

// A tile click outside the search group. `record` is the record to open (the window's mirror
// when there is one), `boardRecord` the one the board shows.
export async function openTile(groupId: string, record: Webapp, boardRecord: Webapp, launcher: Launcher): Promise<void> {
  console.log('【打开】webapp', record);
  console.log('【打开】app', boardRecord);
  if (record.defaultBrowser === true) await launcher.openInSystemBrowser(record.url);
  else await launcher.openWebappWindow({ group: groupId, w: record });
}

// Opens every webapp of the group at once, each new window centred once the launcher has sized
// it. Settles when every launch has finished; fails with the first failure, after all are done.
export async function batchOpenWebApps(
  groupId: string,
  getApps: () => Promise<AppsRecord | null>,
  launcher: Launcher,
): Promise<void> {
  const record = await getApps();
  const group = record?.groups.find((candidate) => candidate.id === groupId);
  if (!group) return;
  const launches = group.webapps
    .filter((webapp): webapp is Webapp => webapp !== null && typeof webapp === 'object')
    .map((webapp) =>
      webapp.defaultBrowser === true
        ? launcher.openInSystemBrowser(webapp.url)
        : launcher.openWebappWindow({ group: groupId, w: webapp, runCb: (window) => window.center() }),
    );
  const outcomes = await Promise.allSettled(launches);
  const failed = outcomes.find((outcome): outcome is PromiseRejectedResult => outcome.status === 'rejected');
  if (failed) throw failed.reason;
}
