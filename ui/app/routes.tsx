// The route table: "/" is the home screen of window "main", in the widget kit's locale for the
// stored language; "/toolbar" the toolbar page of a webapp window (which keeps the kit's default
// locale). Any other route renders nothing.
import { ConfigProvider } from 'antd';
import { useState } from 'react';
import { Route, Routes } from 'react-router';
import { HomeScreen } from '../home/HomeScreen';
import { storedWidgetLocale } from '../i18n/widgetLocale';
import { ToolbarScreen } from '../toolbar/ToolbarScreen';

export const routePaths = ['/', '/toolbar'] as const;

// The locale is chosen once, when the home screen first renders: a language picked later reaches
// the kit's own texts at the next load of the page.
function HomeInLocale() {
  const [locale] = useState(storedWidgetLocale);
  return (
    <ConfigProvider locale={locale}>
      <HomeScreen />
    </ConfigProvider>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<HomeInLocale />} />
      <Route path="/toolbar" element={<ToolbarScreen />} />
      <Route path="*" element={null} />
    </Routes>
  );
}
