// The application component: a hash router over the route table. The route lives after "#",
// because every own page is served the entry page ("/#/toolbar" asks the origin for "/").
import { memo } from 'react';
import { HashRouter } from 'react-router';
import { AppRoutes } from './routes';

export const App = memo(function App() {
  return (
    <HashRouter>
      <AppRoutes />
    </HashRouter>
  );
});
