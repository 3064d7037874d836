// The group editor's dialog: the name and the icon address of a group; while editing, a delete
// button at the left of the footer.
import { Button, Form, Input, Modal, type FormInstance } from 'antd';
import { useTranslation } from 'react-i18next';

export interface GroupFormValues {
  name: string;
  icon: string;
}

interface Props {
  form: FormInstance<GroupFormValues>;
  open: boolean;
  isEdit: boolean;
  // A save is under way: OK shows it and takes no second press.
  saving: boolean;
  onOk(): void;
  onCancel(): void;
  onDelete(): void;
}

const iconPlaceholder = 'https://example.com/icon.svg';

export function GroupEditorDialog({ form, open, isEdit, saving, onOk, onCancel, onDelete }: Props) {
  const { t } = useTranslation();
  const footer = (
    <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
      {isEdit && (
        <Button danger onClick={onDelete}>
          {t('delete')}
        </Button>
      )}
      <span style={{ flex: 1 }} />
      <Button onClick={onCancel}>{t('cancel')}</Button>
      <Button type="primary" loading={saving} onClick={onOk}>
        {t('ok')}
      </Button>
    </div>
  );
  return (
    <Modal
      open={open}
      title={t(isEdit ? 'editGroupName' : 'addGroup')}
      onCancel={onCancel}
      footer={footer}
      keyboard
      className="group-editor"
    >
      <Form form={form} labelCol={{ span: 7 }} wrapperCol={{ span: 17 }} labelAlign="start" colon={false} preserve style={{ marginTop: 16 }}>
        <Form.Item name="name" label={t('name')}>
          <Input />
        </Form.Item>
        <Form.Item name="icon" label={t('customIcon')}>
          <Input allowClear placeholder={iconPlaceholder} />
        </Form.Item>
      </Form>
    </Modal>
  );
}
