// The site's web view of a webapp window (window label + "_main"), driven by label through the
// host's commands: load an address, run a script in its page, ask for its address.
import { invoke } from '../platform/core';

export async function navigateContent(contentLabel: string, url: string): Promise<void> {
  await invoke('nav_to', { label: contentLabel, url });
}

// Hands the script to the page; nothing of what it does comes back.
export async function runInContent(contentLabel: string, code: string): Promise<void> {
  await invoke('run_eval', { label: contentLabel, code });
}

export function contentUrl(contentLabel: string): Promise<string> {
  return invoke<string>('get_current_window_url', { label: contentLabel });
}
