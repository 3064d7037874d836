// The page's one logger. Every call writes, at every level: the console of a web view is where
// its diagnostics are read, and there is nothing to switch off. The prefix goes first and the
// caller's values follow untouched, so objects stay inspectable in the console.
//
// `error` deliberately writes through the plain log channel: the console's error channel is
// reserved for lines that other code writes there directly.

const prefixes = {
  info: '【Quenda-info】',
  warn: '【Quenda-warn】',
  log: '【Quenda-log】',
  error: '【Quenda-error】',
} as const;

export const logger = {
  info(...values: unknown[]): void {
    console.info(prefixes.info, ...values);
  },
  warn(...values: unknown[]): void {
    console.warn(prefixes.warn, ...values);
  },
  log(...values: unknown[]): void {
    console.log(prefixes.log, ...values);
  },
  error(...values: unknown[]): void {
    console.log(prefixes.error, ...values);
  },
};
