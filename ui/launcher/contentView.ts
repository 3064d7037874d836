// The site's web view of a webapp window (window label + "_main"), driven by label through the
// host's commands: load an address, run a script in its page, ask for its address.
import { invoke } from '../platform/core';

export async function navigateContent(contentLabel: string, url: string): Promise<void> {
  await invoke('nav_to', { label: contentLabel, url });
}

type ScriptArgs = Readonly<{ label: string; code: string }>;

// The arguments of the last few scripts of each web view, frozen: a toolbar hands the same page
// and style scripts over four times a second, and the page library writes the JSON text of
// arguments that cannot change only once.
const keptScriptsPerView = 4;
const scriptArgs = new Map<string, Map<string, ScriptArgs>>();

function runEvalArgs(label: string, code: string): ScriptArgs {
  let scripts = scriptArgs.get(label);
  if (!scripts) scriptArgs.set(label, (scripts = new Map()));
  let args = scripts.get(code);
  if (!args) {
    args = Object.freeze({ label, code });
    scripts.set(code, args);
    if (scripts.size > keptScriptsPerView) scripts.delete(scripts.keys().next().value as string);
  }
  return args;
}

// Hands the script to the page; nothing of what it does comes back.
export async function runInContent(contentLabel: string, code: string): Promise<void> {
  await invoke('run_eval', runEvalArgs(contentLabel, code));
}

export function contentUrl(contentLabel: string): Promise<string> {
  return invoke<string>('get_current_window_url', { label: contentLabel });
}
