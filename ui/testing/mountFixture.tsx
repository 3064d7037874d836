// For fixture modules of browser tests: renders the element into #root the way the interface
// starts a page, with the start-up language and the translation provider. The widget kit's
// animations are off, so a test does not wait for dialogs to fade.
import { ConfigProvider } from 'antd';
import type { ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { applyStartupLanguage, i18n } from '../i18n/i18n';

export function mountFixture(element: ReactNode): void {
  applyStartupLanguage();
  createRoot(document.getElementById('root')!).render(
    <I18nextProvider i18n={i18n}>
      <ConfigProvider theme={{ token: { motion: false } }}>{element}</ConfigProvider>
    </I18nextProvider>,
  );
}
