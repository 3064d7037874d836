// Webapps marked for the default browser open there instead of in a window of their own.
import { open } from '../platform/shell';

export async function openInSystemBrowser(url: string): Promise<void> {
  await open(url);
}
