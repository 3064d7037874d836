// The group editor: adds a group, renames one or changes its icon, and deletes one after asking.
// The home screen places it once and opens it through its handle: `open(group)` on a group of
// the board, `open(null)` for a new one. The dialog is built when first opened and stays
// afterwards, so it can fade out.
import { ExclamationCircleFilled } from '@ant-design/icons';
import { Form, message, Modal } from 'antd';
import { useCallback, useImperativeHandle, useRef, useState, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { v4 as uuidv4 } from 'uuid';
import { logger } from '../base/logger';
import type { AppsRecord, Group } from '../data/types';
import { GroupEditorDialog, type GroupFormValues } from './GroupEditorDialog';

export interface GroupEditorHandle {
  // Opens the editor on a group, or empty for a new group (null).
  open(group: Group | null): void;
}

interface Props {
  ref?: Ref<GroupEditorHandle>;
  updateGroup(groupId: string, name: string, icon: string): Promise<AppsRecord | null>;
  addGroup(group: Group): Promise<AppsRecord | null>;
  removeGroup(groupId: string): Promise<AppsRecord | null>;
}

// The values the form shows for a group: its name as the board shows it (translated when it is
// a text key) and its icon when that is an image address; a catalogue group's word icon shows as
// an empty field and is kept when the field stays empty.
export function groupFormValues(group: Group | null, translate: (key: string) => string): GroupFormValues {
  if (!group) return { name: '', icon: '' };
  const name = typeof group.name === 'string' ? translate(group.name) || group.name : '';
  const icon = typeof group.icon === 'string' && group.icon.startsWith('http') ? group.icon : '';
  return { name, icon };
}

export function GroupEditor({ ref, updateGroup, addGroup, removeGroup }: Props) {
  const { t } = useTranslation();
  const [messageApi, messageHolder] = message.useMessage();
  const [modalApi, modalHolder] = Modal.useModal();
  const [form] = Form.useForm<GroupFormValues>();
  // Whether the dialog has been built: not before it is first opened.
  const [built, setBuilt] = useState(false);
  const [visible, setVisible] = useState(false);
  // The group being edited, or null for a new one.
  const [group, setGroup] = useState<Group | null>(null);
  const isEdit = group !== null;
  // One save at a time: a second press of OK (a double click) while one runs adds nothing more.
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);

  const open = useCallback(
    (edited: Group | null) => {
      form.resetFields();
      form.setFieldsValue(groupFormValues(edited, t));
      setGroup(edited);
      setBuilt(true);
      setVisible(true);
    },
    [form, t],
  );
  useImperativeHandle(ref, () => ({ open }), [open]);

  const close = useCallback(() => setVisible(false), []);

  // A save that failed is told to the user, and the dialog stays with what was typed, for another
  // try.
  const saved = useCallback(
    async (save: () => Promise<unknown>) => {
      try {
        await save();
        return true;
      } catch (error) {
        logger.error('【分组】', error);
        void messageApi.error(t('groupSaveFailed'));
        return false;
      }
    },
    [messageApi, t],
  );

  const onOk = useCallback(async () => {
    if (savingRef.current) return;
    const name = String(form.getFieldValue('name') ?? '');
    const icon = String(form.getFieldValue('icon') ?? '');
    if (name.trim() === '') {
      void messageApi.error(t('nameNotEmpty'));
      return;
    }
    savingRef.current = true;
    setSaving(true);
    const ok = await saved(async () => {
      if (group) await updateGroup(group.id, name, icon);
      else await addGroup({ id: uuidv4(), name, icon, webapps: [] });
    });
    savingRef.current = false;
    setSaving(false);
    if (ok) close();
  }, [addGroup, close, form, group, messageApi, saved, t, updateGroup]);

  const onDelete = useCallback(() => {
    const id = group?.id;
    void modalApi.confirm({
      title: t('deleteGroup'),
      content: t('deleteGroupConfirm'),
      icon: <ExclamationCircleFilled style={{ color: '#ff4d4f' }} />,
      okText: t('ok'),
      cancelText: t('cancel'),
      onOk: async () => {
        if (id && !(await saved(() => removeGroup(id)))) return;
        close();
      },
    });
  }, [close, group, modalApi, removeGroup, saved, t]);

  return (
    <>
      {messageHolder}
      {modalHolder}
      {built && (
        <GroupEditorDialog
          form={form}
          open={visible}
          isEdit={isEdit}
          saving={saving}
          onOk={() => void onOk()}
          onCancel={close}
          onDelete={onDelete}
        />
      )}
    </>
  );
}
