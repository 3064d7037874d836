// The auto-refresh setting of a webapp, shared by every window of a webapp with that label:
// whether the site's page reloads by itself, and how often.
export interface AutoRefreshSetting {
  enable: boolean;
  // Seconds between reloads; 0 or missing means the default.
  seconds: number;
}

export const defaultAutoRefresh: AutoRefreshSetting = { enable: false, seconds: 30 };

export const defaultRefreshSeconds = 30;
// A reload every few milliseconds would keep a site from ever showing; one a day is the longest.
export const shortestRefreshSeconds = 5;
export const longestRefreshSeconds = 24 * 60 * 60;

export function autoRefreshKey(webappLabel: string): string {
  return `${webappLabel}_autorefresh`;
}

// The period in force for a stored number of seconds.
export function refreshPeriodSeconds(seconds: unknown): number {
  const value = Number(seconds);
  if (!Number.isFinite(value) || value === 0) return defaultRefreshSeconds;
  return Math.min(Math.max(value, shortestRefreshSeconds), longestRefreshSeconds);
}
