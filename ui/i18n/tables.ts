// The nine translation tables, by language code.
import { de } from './locales/de';
import { en } from './locales/en';
import { fr } from './locales/fr';
import { ja } from './locales/ja';
import { ko } from './locales/ko';
import { ru } from './locales/ru';
import { zh_CN } from './locales/zh_CN';
import { zh_HK } from './locales/zh_HK';
import { zh_TW } from './locales/zh_TW';

export type { TextKey, TranslationTable } from './locales/en';

export const tables = { en, zh_CN, zh_HK, zh_TW, fr, de, ja, ko, ru };

export type LanguageCode = keyof typeof tables;
