// The start of window "main" (and of any route other than the toolbar's). The translations are
// registered and the start-up language chosen before anything renders, so the first paint is
// already in the user's language; the home screen's code and the board's initialisation start
// before the first render; then the interface renders into the entry page's element "root".
import { createRoot } from 'react-dom/client';
import { startHomeEarly } from '../home/startEarly';
import { applyStartupLanguage } from '../i18n/i18n';
import { App } from './App';
import { markStart } from '../base/startMarks';

applyStartupLanguage();
markStart('translations-ready');
startHomeEarly(window.location.hash);

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(<App />);
}
