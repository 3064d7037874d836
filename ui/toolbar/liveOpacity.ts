// Applies an opacity to the site's page and to the toolbar itself: below 1 the page's own
// backgrounds turn transparent and both pages take the opacity; at 1 (or anything outside 0..1)
// the page gets its solid background back.
import { runInContent } from '../launcher/contentView';
import { opacityScript, opaqueStyleScript } from './pageScripts';

export function isPartialOpacity(value: number): boolean {
  return value > 0 && value < 1;
}

export async function applyOpacity(contentLabel: string, value: number): Promise<void> {
  const root = document.documentElement;
  if (isPartialOpacity(value)) {
    await runInContent(contentLabel, opacityScript(value));
    root.style.background = 'transparent';
    root.style.opacity = String(value);
  } else {
    await runInContent(contentLabel, opaqueStyleScript);
    root.style.background = '#fff';
    root.style.opacity = '1';
  }
}
