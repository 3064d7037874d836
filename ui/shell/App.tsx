// The application component: the translation provider and the theme around a hash router over
// the route table. The route lives after "#", because every own page is served the entry page
// ("/#/toolbar" asks the origin for "/"). It takes no inputs and renders once per page; the theme
// provider below it follows the stored theme on every page.
import { memo } from 'react';
import { I18nextProvider } from 'react-i18next';
import { HashRouter } from 'react-router';
import { i18n } from '../i18n/i18n';
import { ThemeProvider } from '../theme/ThemeProvider';
import { logger } from '../base/logger';
import { AppRoutes } from './routes';

export const App = memo(function App() {
  logger.info('【App】start...');
  return (
    <I18nextProvider i18n={i18n}>
      <ThemeProvider>
        <HashRouter>
          <AppRoutes />
        </HashRouter>
      </ThemeProvider>
    </I18nextProvider>
  );
});
