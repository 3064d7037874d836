// The group editor: adds a group, renames one or changes its icon, and deletes one after asking.
// The caller sets `currentGroup` and `isEdit` and then shows it with `setVisible(true)`.
import { ExclamationCircleFilled } from '@ant-design/icons';
import { Form, message, Modal } from 'antd';
import { useCallback, useRef, useState, type MutableRefObject, type ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import { v4 as uuidv4 } from 'uuid';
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

  const onOk = useCallback(async () => {
    const name = String(form.getFieldValue('name') ?? '');
    const icon = String(form.getFieldValue('icon') ?? '');
    if (name.trim() === '') {
      void messageApi.error(t('nameNotEmpty'));
      return;
    }
    if (isEdit.current) {
      const id = currentGroup.current?.id;
      if (id) await updateGroup(id, name, icon);
    } else {
      await addGroup({ id: uuidv4(), name, icon, webapps: [] });
    }
    setVisible(false);
  }, [addGroup, form, messageApi, setVisible, t, updateGroup]);

  const onDelete = useCallback(() => {
    const id = currentGroup.current?.id;
    void modalApi.confirm({
      title: t('deleteGroup'),
      content: t('deleteGroupConfirm'),
      icon: <ExclamationCircleFilled style={{ color: '#ff4d4f' }} />,
      okText: t('ok'),
      cancelText: t('cancel'),
      onOk: async () => {
        if (id) await removeGroup(id);
        setVisible(false);
      },
    });
  }, [modalApi, removeGroup, setVisible, t]);

  const GroupModalRef = (
    <>
      {messageHolder}
      {modalHolder}
      <GroupEditorDialog
        form={form}
        open={visible}
        isEdit={editing}
        onOk={() => void onOk()}
        onCancel={() => setVisible(false)}
        onDelete={onDelete}
      />
    </>
  );

  return { GroupModalRef, setVisible, currentGroup, isEdit };
}
