// Counts an update's download as the updater reports it, and writes the console lines of each
// report: "started downloading <n> bytes", "downloaded <total> from <n>", "download finished".
import type { DownloadEvent } from '../platform/updater';

export interface DownloadState {
  received: number;
  // Announced by the server; undefined when it did not say.
  contentLength?: number;
  finished: boolean;
}

export function countDownload(state: DownloadState, event: DownloadEvent): DownloadState {
  switch (event.event) {
    case 'Started':
      console.log(`started downloading ${event.data.contentLength} bytes`);
      return { received: 0, contentLength: event.data.contentLength, finished: false };
    case 'Progress': {
      const received = state.received + event.data.chunkLength;
      console.log(`downloaded ${received} from ${state.contentLength}`);
      return { ...state, received };
    }
    case 'Finished':
      console.log('download finished');
      return { ...state, finished: true };
  }
}

// Whole percent of the announced length, or undefined when no length was announced.
export function downloadPercent(state: DownloadState): number | undefined {
  if (state.finished) return 100;
  if (!state.contentLength) return undefined;
  return Math.min(100, Math.floor((state.received / state.contentLength) * 100));
}
