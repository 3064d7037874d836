// The group editor: adds a group, renames one or changes its icon, and deletes one after asking.
// The caller sets `currentGroup` and `isEdit` and then shows it with `setVisible(true)`.
import { ExclamationCircleFilled } from '@ant-design/icons';
import { Form, message, Modal } from 'antd';
import { useCallback, useRef, useState, type MutableRefObject, type ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import { v4 as uuidv4 } from 'uuid';
import { logger } from '../base/logger';
import type { AppsRecord, Group } from '../data/types';
import { GroupEditorDialog, type GroupFormValues } from './GroupEditorDialog';

export interface GroupEditorOptions {
  updateGroup(groupId: string, name: string, icon: string): Promise<AppsRecord | null>;
  addGroup(group: Group): Promise<AppsRecord | null>;
  removeGroup(groupId: string): Promise<AppsRecord | null>;
}

export interface GroupEditor {
  GroupModalRef: ReactElement;
  setVisible(visible: boolean): void;
  currentGroup: MutableRefObject<Group | null>;
  isEdit: MutableRefObject<boolean>;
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

export function useGroupEditor({ updateGroup, addGroup, removeGroup }: GroupEditorOptions): GroupEditor {
  const { t } = useTranslation();
  const [messageApi, messageHolder] = message.useMessage();
  const [modalApi, modalHolder] = Modal.useModal();
  const [form] = Form.useForm<GroupFormValues>();
  const [visible, setShown] = useState(false);
  const [editing, setEditing] = useState(false);
  // One save at a time: a second press of OK (a double click) while one runs adds nothing more.
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const currentGroup = useRef<Group | null>(null);
  const isEdit = useRef(false);

  const setVisible = useCallback(
    (show: boolean) => {
      form.resetFields();
      const edit = show && isEdit.current;
      form.setFieldsValue(edit ? groupFormValues(currentGroup.current, t) : { name: '', icon: '' });
      setEditing(edit);
      setShown(show);
    },
    [form, t],
  );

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
    const id = currentGroup.current?.id;
    const ok = await saved(async () => {
      if (isEdit.current) {
        if (id) await updateGroup(id, name, icon);
      } else {
        await addGroup({ id: uuidv4(), name, icon, webapps: [] });
      }
    });
    savingRef.current = false;
    setSaving(false);
    if (ok) setVisible(false);
  }, [addGroup, form, messageApi, saved, setVisible, t, updateGroup]);

  const onDelete = useCallback(() => {
    const id = currentGroup.current?.id;
    void modalApi.confirm({
      title: t('deleteGroup'),
      content: t('deleteGroupConfirm'),
      icon: <ExclamationCircleFilled style={{ color: '#ff4d4f' }} />,
      okText: t('ok'),
      cancelText: t('cancel'),
      onOk: async () => {
        if (id && !(await saved(() => removeGroup(id)))) return;
        setVisible(false);
      },
    });
  }, [modalApi, removeGroup, saved, setVisible, t]);

  const GroupModalRef = (
    <>
      {messageHolder}
      {modalHolder}
      <GroupEditorDialog
        form={form}
        open={visible}
        isEdit={editing}
        saving={saving}
        onOk={() => void onOk()}
        onCancel={() => setVisible(false)}
        onDelete={onDelete}
      />
    </>
  );

  return { GroupModalRef, setVisible, currentGroup, isEdit };
}
