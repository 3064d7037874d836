// The search engine taken while none is stored: in the group `search`, the webapp titled "Baidu"
// for simplified Chinese and "Google" for every other language; null when the board has none.
import type { AppsRecord, Webapp } from '../../data/types';
import { searchGroupId } from '../../data/windowLabels';

export function defaultEngineTitle(language: string): string {
  return language === 'zh_CN' ? 'Baidu' : 'Google';
}

export function defaultEngine(record: AppsRecord, language: string): Webapp | null {
  const title = defaultEngineTitle(language);
  const group = record.groups.find((candidate) => candidate.id === searchGroupId);
  return group?.webapps.find((webapp) => webapp?.title === title) ?? null;
}
