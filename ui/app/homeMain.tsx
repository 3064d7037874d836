// The start of window "main" (and of any route other than the toolbar's). The translations are
// registered and the start-up language chosen before anything renders, so the first paint is
// already in the user's language; then the interface renders into the entry page's element
// "root".
import { createRoot } from 'react-dom/client';
import { applyStartupLanguage } from '../i18n/i18n';
import { App } from './App';

applyStartupLanguage();

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(<App />);
}
