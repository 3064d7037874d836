// When the automatic backups fall due. A browser timer waits at most 2^31 - 1 milliseconds (a
// little under 25 days; longer delays fire at once), so longer intervals are waited in steps.

export const longestTimer = 2 ** 31 - 1;

// The timer delays that wait `remaining` milliseconds, each within what one timer can wait.
export function waitSteps(remaining: number): number[] {
  const steps: number[] = [];
  let left = Math.max(0, remaining);
  do {
    const step = Math.min(left, longestTimer);
    steps.push(step);
    left -= step;
  } while (left > 0);
  return steps;
}

// Seconds between backups as stored; anything but a positive number means the default hour.
export function intervalMilliseconds(seconds: unknown, defaultSeconds = 3600): number {
  return typeof seconds === 'number' && Number.isFinite(seconds) && seconds > 0 ? seconds * 1000 : defaultSeconds * 1000;
}

// The next backup comes one interval after the last one (or after the series began), and at
// once when that moment has passed while the program was not running.
export function nextBackupDue(lastBackup: number, interval: number, now: number): number {
  return Math.max(now, lastBackup + interval);
}
