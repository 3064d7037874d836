// The start of a toolbar page: the start-up language is chosen and its texts loaded before
// anything renders, so the first paint is already in the user's language; then the toolbar
// renders into the entry page's element "root".
import { createRoot } from 'react-dom/client';
import { reportStartupLanguage, startupLanguage } from '../i18n/startupLanguage';
import { loadToolbarTexts } from './toolbarTexts';
import { ToolbarPage } from './ToolbarPage';

reportStartupLanguage(startupLanguage());

const container = document.getElementById('root');
void loadToolbarTexts()
  .catch((error: unknown) => console.error('【变更】lang', error))
  .then(() => {
    if (container) createRoot(container).render(<ToolbarPage />);
  });
