// Picks the servers for the life of the page: one health check of the API server, made through
// the page's own fetch the first time any server is needed. A healthy API server (status 200)
// means the API and download servers are used; anything else, or no answer within its deadline,
// means the fallback server takes both roles. Calls made while the check is under way wait for that same check.
import { buildSettings } from '../base/buildSettings';
import { logger } from '../base/logger';

let healthCheck: Promise<boolean> | undefined;

// Every data file waits for this check: a server that takes it and never answers would hold the
// board's first seeding and the settings' files up for ever. Ten seconds are far beyond the
// answer of a health path; without one by then the fallback server is used. Tests lower it.
export const healthCheckLimits = { timeoutMs: 10_000 };

async function checkHealth(): Promise<boolean> {
  let status: number;
  try {
    const response = await fetch(`${buildSettings.apiOrigin}/health`, { signal: AbortSignal.timeout(healthCheckLimits.timeoutMs) });
    status = response.status;
    // Only the status matters; let the connection go.
    void response.body?.cancel().catch(() => undefined);
  } catch (error) {
    logger.error('【fetchDomainIsOk】error', error);
    status = 500;
  }
  if (status !== 200) return false;
  logger.info('【fetchDomainIsOk】', status);
  return true;
}

// Whether the API server is healthy; the check runs once per page.
export function fetchDomainIsOk(): Promise<boolean> {
  healthCheck ??= checkHealth();
  return healthCheck;
}

// The origin that answers the API paths ("/quenda/favicon").
export async function apiOrigin(): Promise<string> {
  return (await fetchDomainIsOk()) ? buildSettings.apiOrigin : buildSettings.fallbackOrigin;
}

// Where the data files lie ("quenda-groups.json", "quenda-version.json", "quenda-faq.json").
export async function downloadBase(): Promise<string> {
  return (await fetchDomainIsOk()) ? buildSettings.downloadOrigin : `${buildSettings.fallbackOrigin}/static`;
}

// The image server's root, with its trailing "/": site icons, the fallback tile image
// "quenda.png" and the wallpapers lie under it. It needs no health check.
export function imageBase(): string {
  return `${buildSettings.imageOrigin}/`;
}
