// The page injector: every document the site's web view shows gets the current opacity and the
// page script within about a quarter of a second, after a link, a reload or a script-driven
// navigation alike. It asks the web view for its address every 250 ms; an address that contains
// "qd=1" marks a page that wants none of it. A failed poll (the web view busy or going away)
// waits longer before the next one instead of giving up for the life of the window.
export interface InjectorOptions {
  contentUrl(): Promise<string>;
  runLiveOpacity(): Promise<void>;
  inject(): Promise<void>;
  // Told the first failure of a run of failed polls.
  onFailure?(error: unknown): void;
}

export const pollIntervalMs = 250;
export const longestRetryMs = 5_000;

export function startPageInjector({ contentUrl, runLiveOpacity, inject, onFailure }: InjectorOptions): () => void {
  let remembered = '';
  let timer: ReturnType<typeof setTimeout> | undefined;
  let stopped = false;
  let delay = pollIntervalMs;

  const poll = async () => {
    try {
      const url = await contentUrl();
      if (url.includes('qd=1')) {
        remembered = url;
      } else if (url !== remembered) {
        await runLiveOpacity();
        await inject();
      }
      delay = pollIntervalMs;
    } catch (error) {
      if (delay === pollIntervalMs) onFailure?.(error);
      delay = Math.min(delay * 2, longestRetryMs);
    }
    arm();
  };

  function arm() {
    if (stopped) return;
    timer = setTimeout(() => void poll(), delay);
  }

  arm();
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}
