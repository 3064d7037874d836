// Site icons. The image server holds one icon per site host; the API server's favicon service
// builds it (or, asked to refresh, builds it again).
import { parseJsonText } from '../base/jsonText';
import { logger } from '../base/logger';
import { apiOrigin, imageBase } from './serverSelector';

export const faviconTimeKey = 'quenda-favicon-time';

// Asks the favicon service to build the icon of a site. True when the service answered 200 with
// JSON; false for any other status; rejects when the request gets no answer or the 200 carries
// no JSON.
export async function requestFavicon(url: string, refresh = false): Promise<boolean> {
  const origin = await apiOrigin();
  // A text body with no headers of our own: the page sends its default content type.
  const response = await fetch(`${origin}/quenda/favicon`, {
    method: 'POST',
    body: JSON.stringify({ url, refresh }),
  });
  if (response.status !== 200) {
    void response.body?.cancel().catch(() => undefined);
    return false;
  }
  // The answer is only logged, but it must be JSON: a 200 with anything else (an error page of
  // a proxy, say) is no sign that the icon was built, so the request fails.
  const answer = parseJsonText(await response.text());
  logger.info('【刷新图标】', answer);
  return true;
}

// The image-server address of a site's icon: the host as the URL standard gives it (lower case,
// no port, international names in ASCII) and the icon time, which changes whenever icons were
// rebuilt, so the web view fetches them afresh. Empty text when the URL does not parse.
export function siteIconUrl(siteUrl: string): string {
  let host: string;
  try {
    host = new URL(siteUrl).hostname;
  } catch {
    return '';
  }
  if (host === '') return '';
  let time: string | null = null;
  try {
    time = window.localStorage.getItem(faviconTimeKey);
  } catch {
    time = null;
  }
  return `${imageBase()}${host}?time=${time ?? 'quenda'}`;
}
