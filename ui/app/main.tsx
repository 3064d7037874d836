// The page's start. The translations are registered and the start-up language chosen before
// anything renders, so the first paint is already in the user's language; then the interface
// renders into the entry page's element "root".
import { markStart } from './startMarks';
import { createRoot } from 'react-dom/client';
import { applyStartupLanguage } from '../i18n/i18n';
import './global.css';
import { App } from './App';
import { startHomeEarly } from '../home/startEarly';

applyStartupLanguage();
markStart('translations-ready');
startHomeEarly(window.location.hash);

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(<App />);
}
