// For the desktop tests: the interface's window launcher, built on its own into one script that
// a test runs in the page of window "main", where the home screen would call it. It adds
// `window.quendaLauncher` and nothing else.
import { openWebappWindow } from '../../../ui/launcher/openWebappWindow';
import { askOsType } from '../../../ui/windows/osType';

declare global {
  interface Window {
    quendaLauncher?: { openWebappWindow: typeof openWebappWindow; askOsType: typeof askOsType };
  }
}

window.quendaLauncher = { openWebappWindow, askOsType };
