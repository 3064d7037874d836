// The home route: the home screen in the widget kit's locale for the stored language. It is
// loaded only on the home route, so the toolbar page of every webapp window neither fetches nor
// runs the board, its editors, the settings sheet or the kit's locales.
import { ConfigProvider } from 'antd';
import { useState } from 'react';
import { storedWidgetLocale } from '../i18n/widgetLocale';
import { markStart } from '../base/startMarks';
import { HomeScreen } from './HomeScreen';

markStart('home-evaluated');

// The locale is chosen once, when the home screen first renders: a language picked later reaches
// the kit's own texts at the next load of the page.
export default function HomeRoute() {
  const [locale] = useState(storedWidgetLocale);
  return (
    <ConfigProvider locale={locale}>
      <HomeScreen />
    </ConfigProvider>
  );
}
