// The title of a site's page, for the name of a webapp being added: the page is fetched through
// the HTTP plug-in (the page's own fetch would meet the site's cross-origin rules) and read as an
// HTML document. Any failure gives the empty title; it is only written to the console.
import { fetch as pluginFetch } from '../platform/http';

export async function fetchPageTitle(url: string): Promise<string> {
  try {
    const response = await pluginFetch(url);
    const html = await response.text();
    // Parsed, never inserted: the document is inert (no scripts run, nothing loads).
    const document = new DOMParser().parseFromString(html, 'text/html');
    return document.title.trim();
  } catch (error) {
    console.error('【获取标题】', url, error);
    return '';
  }
}
