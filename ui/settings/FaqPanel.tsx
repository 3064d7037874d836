// The FAQ tab: the questions and answers of the FAQ file (downloaded, or the built-in copy) as
// closed sections, in the interface language. Every text of the file is shown as text.
import { Collapse, Skeleton } from 'antd';
import { useTranslation } from 'react-i18next';
import { systemDefaultLanguage } from '../i18n/systemLanguage';
import { loadFaqFile, localText } from './dataFiles';
import { useDataFile } from './useDataFile';

export function FaqPanel() {
  const { i18n } = useTranslation();
  const entries = useDataFile(loadFaqFile);
  if (entries === null || entries.length === 0) return <Skeleton active title={false} paragraph={{ rows: 10 }} />;
  const fallback = systemDefaultLanguage();
  return (
    <Collapse
      className="faq-panel"
      items={entries.map((entry, index) => ({
        key: String(index),
        label: localText(entry.title, i18n.language, fallback),
        children: <p style={{ margin: 0, whiteSpace: 'pre-wrap' }}>{localText(entry.description, i18n.language, fallback)}</p>,
      }))}
    />
  );
}
