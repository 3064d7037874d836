// Whether a site answers before a window is opened for it: any HTTP answer counts, whatever its
// status; no answer within the time limit, a refused connection, or a link that is not an http or
// https URL does not (only those reach a web view). A link whose host is "localhost" is taken as
// reachable without asking, a local server being the user's own.
import { isWebLink } from '../data/webLink';
import { fetch } from '../platform/http';

export const reachabilityTimeoutMs = 10_000;

export async function isUrlReachable(url: string, timeoutMs = reachabilityTimeoutMs): Promise<boolean> {
  if (!isWebLink(url)) {
    console.error('【检查URL】', new Error(`not an http or https URL: ${url}`));
    return false;
  }
  if (new URL(url).hostname === 'localhost') return true;
  // A site that takes the connection and never answers must not hold the open up for ever.
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(new Error(`no answer within ${timeoutMs} ms`)), timeoutMs);
  try {
    const response = await fetch(url, { method: 'GET', signal: abort.signal });
    await response.arrayBuffer();
    return true;
  } catch (error) {
    console.error('【检查URL】', error);
    return false;
  } finally {
    clearTimeout(timer);
  }
}
