// Tells the edge hider that its window has lost the focus: a check at once and then one every
// two seconds, each two seconds after the previous one has finished.
import type { EdgeHider } from './edgeHider';

export const focusPollInterval = 2000;

export function startFocusWatcher(hider: EdgeHider, documentFocused: () => boolean = () => document.hasFocus()): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const check = async () => {
    if (documentFocused()) return;
    let windowFocused = false;
    try {
      windowFocused = await hider.window.isFocused();
    } catch {
      // A window that cannot be asked is not slid.
      return;
    }
    console.log('【聚焦状态】', documentFocused(), windowFocused);
    if (!windowFocused) hider.slideOut();
  };
  const loop = async () => {
    await check();
    if (!stopped) timer = setTimeout(() => void loop(), focusPollInterval);
  };
  void loop();
  return () => {
    stopped = true;
    if (timer !== undefined) clearTimeout(timer);
  };
}
