// The route table: "/" is the home screen of window "main", "/toolbar" the toolbar page of a
// webapp window. Any other route renders nothing.
import { Route, Routes } from 'react-router';
import { HomeScreen } from '../home/HomeScreen';
import { ToolbarScreen } from '../toolbar/ToolbarScreen';

export const routePaths = ['/', '/toolbar'] as const;

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<HomeScreen />} />
      <Route path="/toolbar" element={<ToolbarScreen />} />
      <Route path="*" element={null} />
    </Routes>
  );
}
