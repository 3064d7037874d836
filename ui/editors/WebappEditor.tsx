// The webapp editor: a dialog of the main page that adds a webapp to a group or edits one. The
// home screen places it once and opens it through its handle: `open(null)` for a new webapp,
// `open({ groupId, label })` on a webapp of the board. Saves are the apps store's named changes.
// The dialog itself is built when first opened and stays afterwards, so it can fade out.
import { Form, message } from 'antd';
import { useCallback, useImperativeHandle, useMemo, useRef, useState, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { v4 as uuidv4 } from 'uuid';
import { readLocalState } from '../base/localState';
import { logger } from '../base/logger';
import { useLocalStorageState } from '../base/useLocalStorageState';
import { categoriesKey, type WebappSaveOutcome } from '../data/appsStore';
import { faviconTimeKey, requestFavicon, siteIconUrl } from '../data/favicon';
import type { WebappEdit } from '../data/saveWebapp';
import type { AppsRecord, CategoryOption, Webapp } from '../data/types';
import { isWebLink } from '../data/webLink';
import { defaultUserAgentKey } from '../data/presets';
import { useGoos } from '../windows/osType';
import { Openings, mayFillTitle } from './openings';
import { fetchPageTitle } from './pageTitle';
import { presetUserAgent, sizeOptions, userAgentOptions } from './presetOptions';
import { WebappEditorDialog, type EditorTab } from './WebappEditorDialog';
import { checkWebappForm, defaultFormValues, editedWebapp, formValuesOf, newWebapp, offeredGroups, startGroup, type WebappFormValues } from './webappForm';

export const lastGroupKey = 'quenda-last-group';

// A webapp of the board, by its group and label.
export interface WebappPlace {
  groupId: string;
  label: string;
}

export interface WebappEditorHandle {
  // Opens the editor on a webapp of the board, or empty for a new one (null). Editing a webapp
  // the board does not hold opens nothing.
  open(webapp: WebappPlace | null): Promise<void>;
}

interface Props {
  ref?: Ref<WebappEditorHandle>;
  // The group choices to start from while the board has written none.
  categories: CategoryOption[];
  getApps(): Promise<AppsRecord | null>;
  addWebapp(groupId: string, webapp: Webapp): Promise<WebappSaveOutcome>;
  editWebapp(edit: WebappEdit): Promise<WebappSaveOutcome>;
}

export function WebappEditor({ ref, categories, getApps, addWebapp, editWebapp }: Props) {
  const { t } = useTranslation();
  const [messageApi, messageHolder] = message.useMessage();
  const [form] = Form.useForm<WebappFormValues>();
  const { goos } = useGoos();
  // Whether the dialog has been built: not before it is first opened.
  const [built, setBuilt] = useState(false);
  const [open, setOpen] = useState(false);
  // The group of the webapp being edited, or null for a new webapp. That group stays on offer
  // even where the board hides it.
  const [editedGroup, setEditedGroup] = useState<string | null>(null);
  const isEdit = editedGroup !== null;
  const [mode, setMode] = useState<EditorTab>(1);
  const [titleLoading, setTitleLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  // One save at a time: a second press of OK while one runs saves nothing more.
  const savingRef = useRef(false);
  const openings = useRef(new Openings()).current;
  const lastFilledTitle = useRef<string | null>(null);
  // How many page titles have been asked for; the last one ends the spinner.
  const titleFetches = useRef(0);
  const [customCategories] = useLocalStorageState<CategoryOption[]>(categoriesKey, categories);
  const [, setLastGroup] = useLocalStorageState<string>(lastGroupKey, '');
  // Site icon addresses carry this time; it is set when the editor first comes up on a new
  // installation and renewed whenever an icon has been rebuilt.
  useLocalStorageState<number>(faviconTimeKey, Date.now());

  const groupChoices = Array.isArray(customCategories) ? customCategories : categories;
  const categoryOptions = useMemo(
    () => offeredGroups(groupChoices, editedGroup ?? undefined).map((option) => ({ value: option.value, label: t(option.label) || option.label })),
    [groupChoices, editedGroup, t],
  );
  const sizes = useMemo(sizeOptions, []);
  const userAgents = useMemo(userAgentOptions, []);

  // The form's defaults with the group that a new webapp starts in.
  const defaults = useCallback(() => {
    const { category } = startGroup(readLocalState<string>(lastGroupKey, ''), groupChoices);
    return defaultFormValues(category, presetUserAgent(defaultUserAgentKey));
  }, [groupChoices]);

  const fill = useCallback(
    (values: WebappFormValues) => {
      form.resetFields();
      form.setFieldsValue(values);
    },
    [form],
  );

  const begin = useCallback(() => {
    openings.begin();
    lastFilledTitle.current = null;
    setMode(1);
    setTitleLoading(false);
    setSaving(false);
    setBuilt(true);
    setOpen(true);
  }, [openings]);

  const close = useCallback(() => {
    openings.end();
    setOpen(false);
    setTitleLoading(false);
  }, [openings]);

  // Back to the defaults once the dialog has gone (not while it fades, and not when it has been
  // opened again meanwhile).
  const afterClose = useCallback(() => {
    if (!openings.isCurrent(openings.current())) fill(defaults());
  }, [defaults, fill, openings]);

  const openNew = useCallback(() => {
    const { category, fellBack } = startGroup(readLocalState<string>(lastGroupKey, ''), groupChoices);
    if (fellBack) {
      setLastGroup(category);
      void messageApi.warning(t('lastGroupMissing'));
    }
    setEditedGroup(null);
    fill(defaultFormValues(category, presetUserAgent(defaultUserAgentKey)));
    begin();
  }, [begin, fill, groupChoices, messageApi, setLastGroup, t]);

  const openOn = useCallback(
    async ({ groupId, label }: WebappPlace) => {
      const record = await getApps();
      if (!record) return;
      const webapp = record.groups.find((group) => group.id === groupId)?.webapps.find((w) => w.label === label);
      logger.info('【编辑】find webapp', webapp, groupId, label);
      if (!webapp) return;
      setEditedGroup(groupId);
      fill(formValuesOf(webapp, groupId, presetUserAgent, defaults()));
      begin();
      logger.info('【编辑】webapp end');
    },
    [begin, defaults, fill, getApps],
  );

  useImperativeHandle(ref, () => ({ open: async (webapp) => (webapp ? openOn(webapp) : openNew()) }), [openNew, openOn]);
  // Leaving the link field: the page's title for the name and the site's icon, side by side.
  // Both answers belong to this opening and to the link they were asked for: one that comes
  // after the dialog was closed or opened anew, or when the field holds another link by then,
  // changes nothing. The spinner shows until the last title asked for has come.
  const onUrlBlur = useCallback(() => {
    const url = String(form.getFieldValue('url') ?? '').trim();
    if (!isWebLink(url)) return;
    const token = openings.current();
    const asked = ++titleFetches.current;
    setTitleLoading(true);
    void fetchPageTitle(url).then((title) => {
      if (!openings.isCurrent(token)) return;
      if (asked === titleFetches.current) setTitleLoading(false);
      if (String(form.getFieldValue('url') ?? '').trim() !== url) return;
      if (title === '' || !mayFillTitle(form.getFieldValue('title'), lastFilledTitle.current)) return;
      lastFilledTitle.current = title;
      form.setFieldValue('title', title);
    });
    // While the icon follows the link, the site's icon is built for a link whose icon is not
    // shown yet; a custom icon is the user's and stays.
    const linkIcon = siteIconUrl(url);
    if (form.getFieldValue('customIcon') === true || form.getFieldValue('icon') === linkIcon) return;
    requestFavicon(url, false).then(
      (built) => {
        if (!built || !openings.isCurrent(token) || form.getFieldValue('customIcon') === true) return;
        if (String(form.getFieldValue('url') ?? '').trim() === url) form.setFieldValue('icon', linkIcon);
      },
      (error: unknown) => console.error('【获取图标】', url, error),
    );
  }, [form, openings]);

  const onToggleCustomIcon = useCallback(() => {
    const custom = form.getFieldValue('customIcon') !== true;
    form.setFieldValue('customIcon', custom);
    form.setFieldValue('icon', custom ? '' : siteIconUrl(String(form.getFieldValue('url') ?? '').trim()));
  }, [form]);

  const onUserAgentChange = useCallback((key: string) => form.setFieldValue('useragent', presetUserAgent(key)), [form]);

  const onOk = useCallback(async () => {
    if (savingRef.current) return;
    const token = openings.current();
    const values = form.getFieldsValue(true) as WebappFormValues;
    const problem = checkWebappForm(values);
    if (problem) {
      void messageApi.error(t(problem));
      return;
    }
    savingRef.current = true;
    setSaving(true);
    let outcome: WebappSaveOutcome;
    try {
      outcome =
        editedGroup !== null
          ? await editWebapp({ previousGroupId: editedGroup, label: values.label ?? '', groupId: values.category, edit: (stored) => editedWebapp(stored, values) })
          : await addWebapp(values.category, newWebapp(values, uuidv4()));
    } catch (error) {
      // The board was not saved: the dialog stays with its values.
      logger.error('【保存】', error);
      return;
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
    if (!outcome.ok) {
      if ('message' in outcome) void messageApi.error(t(outcome.message));
      else logger.error(...outcome.log);
      return;
    }
    if (outcome.record && openings.isCurrent(token)) close();
  }, [addWebapp, close, editWebapp, editedGroup, form, messageApi, openings, t]);

  return (
    <>
      {messageHolder}
      {built && (
        <WebappEditorDialog
          form={form}
          open={open}
          isEdit={isEdit}
          saving={saving}
          mode={mode}
          titleLoading={titleLoading}
          showAccountLabel={goos === 'Windows'}
          categoryOptions={categoryOptions}
          sizeOptions={sizes}
          userAgentOptions={userAgents}
          onModeChange={setMode}
          onOk={() => void onOk()}
          onCancel={close}
          afterClose={afterClose}
          onUrlBlur={onUrlBlur}
          onToggleCustomIcon={onToggleCustomIcon}
          onCategoryChange={setLastGroup}
          onUserAgentChange={onUserAgentChange}
        />
      )}
    </>
  );
}
