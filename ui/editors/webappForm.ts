// The webapp editor's form as plain data: its defaults, its checks, and the records it makes. A
// new webapp is built field by field from the form; an edited one is the stored record with the
// form's fields laid over it, so what the form does not hold (the pin, the window position, a
// catalogue entry's language, ...) survives the edit.
import { siteIconUrl } from '../data/favicon';
import type { CategoryOption, Webapp } from '../data/types';
import { searchGroupId } from '../data/windowLabels';
import { isWebLink } from '../data/webLink';
import type { TextKey } from '../i18n/tables';
import { customSizeKey, customUserAgentKey, defaultSizeKey, defaultUserAgentKey } from '../data/presets';

export interface WebappFormValues {
  // Only while editing: the edited webapp's label.
  label?: string;
  url: string;
  // The icon address shown; the user's own while `customIcon` is on.
  icon: string;
  customIcon: boolean;
  title: string;
  // The group id.
  category: string;
  uaType: string;
  useragent: string;
  size: string;
  // Logical pixels, as the decimal text typed (null once a typed number is erased); used only
  // with the custom size.
  width: string | null;
  height: string | null;
  opacity: number;
  jsScript: string;
  accountMultiLabel: string;
  defaultBrowser: boolean;
  allowNewTab: boolean;
}

export function defaultFormValues(category: string, defaultUserAgent: string): WebappFormValues {
  return {
    url: '',
    icon: '',
    customIcon: false,
    title: '',
    category,
    uaType: defaultUserAgentKey,
    useragent: defaultUserAgent,
    size: defaultSizeKey,
    width: '',
    height: '',
    opacity: 1,
    jsScript: '',
    accountMultiLabel: '',
    defaultBrowser: false,
    allowNewTab: false,
  };
}

// The groups the editor offers: those the board shows, so a saved site is seen on the board and
// found by the search. The search group stays out of sight (its tiles are the engine list), so it
// is offered only while a webapp of its own is edited, which then keeps its group.
export function offeredGroups(categories: readonly CategoryOption[], editedGroup?: string): CategoryOption[] {
  return categories.filter((option) => option.value !== searchGroupId || editedGroup === searchGroupId);
}

// The group a new webapp starts in: the one chosen last, or the first offered group while none
// was chosen. A remembered group that is not offered is replaced by the first one; when it has
// gone from the board since (`fellBack`), the user is told instead of meeting a dialog that
// cannot save.
export function startGroup(lastGroup: string, categories: readonly CategoryOption[]): { category: string; fellBack: boolean } {
  const offered = offeredGroups(categories);
  const first = offered[0]?.value ?? '';
  if (lastGroup === '') return { category: first, fellBack: false };
  if (offered.some((option) => option.value === lastGroup)) return { category: lastGroup, fellBack: false };
  const gone = !categories.some((option) => option.value === lastGroup);
  return { category: first, fellBack: gone && first !== '' };
}

// An emptied number field gives null, not the empty text: it is as empty as one never filled.
function blank(text: string | null | undefined): boolean {
  return text === undefined || text === null || text === '';
}

// The first check the form fails, as the text key of its message; null when it may be saved.
export function checkWebappForm(values: WebappFormValues): TextKey | null {
  if (blank(values.title)) return 'nameRequired';
  if (blank(values.url?.trim())) return 'linkRequired';
  if (!isWebLink(values.url.trim())) return 'invalidURL';
  if (values.uaType === customUserAgentKey && blank(values.useragent)) return 'userAgentRequired';
  if (values.size === customSizeKey && (blank(values.width) || blank(values.height))) return 'customResponseSize';
  return null;
}

// The icon a saved webapp keeps of its own. While the custom-icon switch is off the icon follows
// the link as it is when saved, so nothing is stored and every reader takes the site icon of the
// link; a custom icon that is empty or equals that site icon is not stored either.
export function ownIcon(values: WebappFormValues): string | undefined {
  if (!values.customIcon) return undefined;
  const icon = values.icon?.trim() ?? '';
  if (icon === '' || icon === siteIconUrl(values.url.trim())) return undefined;
  return icon;
}

// The fields the form owns in a record, in the order an edited record lists them.
function formFields(values: WebappFormValues): Partial<Webapp> {
  const fields: Partial<Webapp> = {
    title: values.title,
    url: values.url.trim(),
    useragent: values.useragent ?? '',
    uaType: values.uaType,
    size: values.size,
  };
  if (values.size === customSizeKey && !blank(values.width) && !blank(values.height)) {
    fields.width = String(values.width);
    fields.height = String(values.height);
  }
  fields.opacity = values.opacity;
  const icon = ownIcon(values);
  if (icon !== undefined) fields.icon = icon;
  fields.jsScript = values.jsScript ?? '';
  fields.defaultBrowser = values.defaultBrowser === true;
  fields.accountMultiLabel = (values.accountMultiLabel ?? '').trim();
  fields.allowNewTab = values.allowNewTab === true;
  return fields;
}

// The fields that only the form sets: an edit drops them when the form leaves them out (a size
// other than the custom one has no width and height; an icon that follows the link is absent).
const formOwned = new Set(['label', 'title', 'url', 'useragent', 'uaType', 'size', 'width', 'height', 'opacity', 'icon', 'jsScript', 'defaultBrowser', 'accountMultiLabel', 'allowNewTab']);

export function newWebapp(values: WebappFormValues, label: string): Webapp {
  const { title, url, useragent, uaType, size, opacity, width, height, icon, ...rest } = formFields(values);
  return {
    label,
    title: title as string,
    url: url as string,
    useragent,
    uaType,
    size,
    opacity,
    ...(width !== undefined ? { width, height } : {}),
    ...(icon !== undefined ? { icon } : {}),
    ...rest,
  };
}

// The stored record with the form laid over it: the label stays, the form's fields are the
// form's, and every other field of the stored record (isTop, x, y, lang, ...) is kept.
export function editedWebapp(stored: Webapp, values: WebappFormValues): Webapp {
  const kept = Object.fromEntries(Object.entries(stored).filter(([field]) => !formOwned.has(field)));
  return { label: stored.label, ...formFields(values), ...kept } as Webapp;
}

// A stored width or height as the number field shows it; a value that is no number of pixels (such
// as the "null" an emptied field was once stored as) shows as an empty field, which a save
// refuses with the size message instead of writing it back.
function sizeText(value: unknown): string {
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  if (typeof value === 'string' && /^\d+(\.\d+)?$/.test(value)) return value;
  return '';
}

// The form for a stored webapp of a group. The user agent is the stored one, or the text of its
// preset when the record has none; the icon is the record's own when it has one that differs
// from the site icon of its link (the custom-icon switch on), else the site icon (switch off; an
// empty icon of an older record is taken as none).
export function formValuesOf(webapp: Webapp, groupId: string, presetUserAgent: (uaType: string) => string, defaults: WebappFormValues): WebappFormValues {
  const uaType = typeof webapp.uaType === 'string' && webapp.uaType !== '' ? webapp.uaType : defaultUserAgentKey;
  const size = typeof webapp.size === 'string' && webapp.size !== '' ? webapp.size : defaultSizeKey;
  const linkIcon = siteIconUrl(webapp.url);
  const hasOwnIcon = typeof webapp.icon === 'string' && webapp.icon !== '' && webapp.icon !== linkIcon;
  return {
    ...defaults,
    label: webapp.label,
    title: webapp.title ?? '',
    url: webapp.url ?? '',
    category: groupId,
    uaType,
    useragent: typeof webapp.useragent === 'string' && webapp.useragent !== '' ? webapp.useragent : presetUserAgent(uaType),
    size,
    width: size === customSizeKey ? sizeText(webapp.width) : '',
    height: size === customSizeKey ? sizeText(webapp.height) : '',
    opacity: typeof webapp.opacity === 'number' ? webapp.opacity : 1,
    customIcon: hasOwnIcon,
    icon: hasOwnIcon ? (webapp.icon as string) : linkIcon,
    jsScript: webapp.jsScript ?? '',
    defaultBrowser: webapp.defaultBrowser === true,
    accountMultiLabel: webapp.accountMultiLabel ?? '',
    allowNewTab: webapp.allowNewTab === true,
  };
}
