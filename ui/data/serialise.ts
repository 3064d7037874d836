// Runs board changes one after the other. Each change reads the whole record and writes it back
// whole, and the main page and every toolbar page change it; two changes that overlapped would
// lose one of them. A Web Lock of one name orders them across every own page of the origin;
// where the page has no Web Locks, an in-page queue orders at least this page's changes.

const lockName = 'quenda-apps-record';

let queueTail: Promise<unknown> = Promise.resolve();

function inPageQueue<T>(task: () => Promise<T>): Promise<T> {
  const run = queueTail.then(task, task);
  // The next task waits for this one, whatever its outcome.
  queueTail = run.catch(() => undefined);
  return run;
}

export function serialise<T>(task: () => Promise<T>): Promise<T> {
  const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
  if (locks && typeof locks.request === 'function') {
    return locks.request(lockName, task) as Promise<T>;
  }
  return inPageQueue(task);
}
