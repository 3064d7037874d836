// Marks on the page's performance timeline along the way to the board, so the start-up benchmark
// can tell how long each step takes. Each is written once per page; nothing in the page reads them.
export type StartStep =
  | 'script-start'
  | 'translations-ready'
  | 'home-evaluated'
  | 'store-read'
  | 'board-ready'
  | 'board-rendered'
  | 'board-painted';

const written = new Set<StartStep>();

export function startMarkName(step: StartStep): string {
  return `quenda-${step}`;
}

export function markStart(step: StartStep): void {
  if (written.has(step)) return;
  written.add(step);
  if (typeof performance !== 'undefined' && typeof performance.mark === 'function') performance.mark(startMarkName(step));
}

// The page's entry imports this module before any other: its evaluation is the script's start.
markStart('script-start');
