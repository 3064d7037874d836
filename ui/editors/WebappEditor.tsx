// The webapp editor: a dialog of the main page that adds a webapp to a group or edits one, and
// the three tile actions that come with it. The home screen creates it once and places its
// dialog (`WebappsModalRef`) in the page. Every change goes through the apps store.
import { Form, message } from 'antd';
import { useCallback, useMemo, useRef, useState, type ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import { v4 as uuidv4 } from 'uuid';
import { readLocalState } from '../base/localState';
import { logger } from '../base/logger';
import { useLocalStorageState } from '../base/useLocalStorageState';
import { categoriesKey } from '../data/appsStore';
import { faviconTimeKey, requestFavicon, siteIconUrl } from '../data/favicon';
import type { AppsRecord, CategoryOption, Group } from '../data/types';
import { isWebLink } from '../data/webLink';
import type { TextKey } from '../i18n/tables';
import { defaultUserAgentKey } from '../data/presets';
import { useGoos } from '../windows/osType';
import { Openings, mayFillTitle } from './openings';
import { fetchPageTitle } from './pageTitle';
import { presetUserAgent, sizeOptions, userAgentOptions } from './presetOptions';
import { addWebapp, editWebapp } from './saveWebapp';
import * as tileActions from './tileActions';
import { WebappEditorDialog, type EditorTab } from './WebappEditorDialog';
import { checkWebappForm, defaultFormValues, formValuesOf, offeredGroups, startGroup, type WebappFormValues } from './webappForm';

export const lastGroupKey = 'quenda-last-group';

export interface WebappEditorOptions {
  // The group choices to start from while the board has written none.
  categories: CategoryOption[];
  getApps(): Promise<AppsRecord | null>;
  setGroups(groups: Group[]): Promise<AppsRecord | null>;
}

export interface WebappEditor {
  WebappsModalRef: ReactElement;
  showModal(): void;
  handleEdit(groupId: string, label: string): Promise<void>;
  refreshIcon(groupId: string, label: string): Promise<void>;
  openDefaultBrowser(groupId: string, label: string): Promise<void>;
  centerShow(groupId: string, label: string): Promise<void>;
}

export function useWebappEditor({ categories, getApps, setGroups }: WebappEditorOptions): WebappEditor {
  const { t } = useTranslation();
  const [messageApi, messageHolder] = message.useMessage();
  const [form] = Form.useForm<WebappFormValues>();
  const { goos } = useGoos();
  const [open, setOpen] = useState(false);
  const [isEdit, setIsEdit] = useState(false);
  const [mode, setMode] = useState<EditorTab>(1);
  const [titleLoading, setTitleLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const previousGroupRef = useRef('');
  const isEditRef = useRef(false);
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
  // The group of the webapp being edited, which stays on offer even where the board hides it.
  const [editedGroup, setEditedGroup] = useState<string | undefined>(undefined);
  const categoryOptions = useMemo(
    () => offeredGroups(groupChoices, editedGroup).map((option) => ({ value: option.value, label: t(option.label) || option.label })),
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

  const begin = useCallback(
    (editing: boolean) => {
      openings.begin();
      lastFilledTitle.current = null;
      isEditRef.current = editing;
      setIsEdit(editing);
      setMode(1);
      setTitleLoading(false);
      setSaving(false);
      setOpen(true);
    },
    [openings],
  );

  const close = useCallback(() => {
    openings.end();
    isEditRef.current = false;
    setOpen(false);
    setIsEdit(false);
    setTitleLoading(false);
  }, [openings]);

  // Back to the defaults once the dialog has gone (not while it fades, and not when it has been
  // opened again meanwhile).
  const afterClose = useCallback(() => {
    if (!openings.isCurrent(openings.current())) fill(defaults());
  }, [defaults, fill, openings]);

  const showModal = useCallback(() => {
    const { category, fellBack } = startGroup(readLocalState<string>(lastGroupKey, ''), groupChoices);
    if (fellBack) {
      setLastGroup(category);
      void messageApi.warning(t('lastGroupMissing'));
    }
    setEditedGroup(undefined);
    fill(defaultFormValues(category, presetUserAgent(defaultUserAgentKey)));
    begin(false);
  }, [begin, fill, groupChoices, messageApi, setLastGroup, t]);

  const handleEdit = useCallback(
    async (groupId: string, label: string) => {
      const record = await getApps();
      if (!record) return;
      const webapp = record.groups.find((group) => group.id === groupId)?.webapps.find((w) => w.label === label);
      logger.info('【编辑】find webapp', webapp, groupId, label);
      if (!webapp) return;
      previousGroupRef.current = groupId;
      setEditedGroup(groupId);
      fill(formValuesOf(webapp, groupId, presetUserAgent, defaults()));
      begin(true);
      logger.info('【编辑】webapp end');
    },
    [begin, defaults, fill, getApps],
  );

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
    const token = openings.current();
    const record = await getApps();
    if (!record || !openings.isCurrent(token)) return;
    const values = form.getFieldsValue(true) as WebappFormValues;
    const problem = checkWebappForm(values);
    if (problem) {
      void messageApi.error(t(problem));
      return;
    }
    const outcome = isEditRef.current
      ? editWebapp(record.groups, previousGroupRef.current, values)
      : addWebapp(record.groups, values, uuidv4());
    if (!outcome.ok) {
      if ('message' in outcome) void messageApi.error(t(outcome.message));
      else logger.error(...outcome.log);
      return;
    }
    setSaving(true);
    try {
      await setGroups(outcome.groups);
    } catch (error) {
      // The board was not saved: the dialog stays with its values.
      logger.error('【保存】', error);
      return;
    } finally {
      setSaving(false);
    }
    if (openings.isCurrent(token)) close();
  }, [close, form, getApps, messageApi, openings, setGroups, t]);

  const refreshIcon = useCallback(async (groupId: string, label: string) => {
    await tileActions.refreshIcon(getApps, groupId, label);
  }, [getApps]);

  // A tile action whose refusal the user is told about, by the text key it answers with.
  const toldWhen = useCallback(
    <Outcome extends string>(action: tileActions.TileAction<Outcome>, refusal: Outcome & TextKey) =>
      async (groupId: string, label: string) => {
        if ((await action(getApps, groupId, label)) === refusal) void messageApi.error(t(refusal));
      },
    [getApps, messageApi, t],
  );
  const openDefaultBrowser = useMemo(() => toldWhen(tileActions.openDefaultBrowser, 'invalidURL'), [toldWhen]);
  const centerShow = useMemo(() => toldWhen(tileActions.centerShow, 'windowNotOpen'), [toldWhen]);

  const WebappsModalRef = (
    <>
      {messageHolder}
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
    </>
  );

  return { WebappsModalRef, showModal, handleEdit, refreshIcon, openDefaultBrowser, centerShow };
}
