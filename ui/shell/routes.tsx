// The route table: "/" is the home screen of window "main", in the widget kit's locale for the
// stored language; "/toolbar" the toolbar page of a webapp window (which keeps the kit's default
// locale). Any other route renders nothing.
import { lazy, Suspense } from 'react';
import { Route, Routes } from 'react-router';
import { ToolbarScreen } from '../toolbar/ToolbarScreen';

export const routePaths = ['/', '/toolbar'] as const;

// Its own chunk: a toolbar page, one per webapp window, never pays for the home screen's code.
const HomeRoute = lazy(() => import('../home/HomeRoute'));

export function AppRoutes() {
  return (
    <Routes>
      <Route
        path="/"
        element={
          <Suspense fallback={null}>
            <HomeRoute />
          </Suspense>
        }
      />
      <Route path="/toolbar" element={<ToolbarScreen />} />
      <Route path="*" element={null} />
    </Routes>
  );
}
