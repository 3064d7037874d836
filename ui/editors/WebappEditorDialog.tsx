// The webapp editor's dialog: three tabs over one form (every field belongs to the form at all
// times, so switching tabs loses nothing), and, while editing, the webapp's label.
import { Form, Input, Modal, Segmented, type FormInstance } from 'antd';
import { useTranslation } from 'react-i18next';
import { AdvancedFields } from './AdvancedFields';
import { BasicFields, type SelectOption } from './BasicFields';
import { OtherFields } from './OtherFields';
import type { WebappFormValues } from './webappForm';

export type EditorTab = 1 | 2 | 3;

interface Props {
  form: FormInstance<WebappFormValues>;
  open: boolean;
  isEdit: boolean;
  saving: boolean;
  mode: EditorTab;
  titleLoading: boolean;
  showAccountLabel: boolean;
  categoryOptions: SelectOption[];
  sizeOptions: SelectOption[];
  userAgentOptions: SelectOption[];
  onModeChange(mode: EditorTab): void;
  onOk(): void;
  onCancel(): void;
  afterClose(): void;
  onUrlBlur(): void;
  onToggleCustomIcon(): void;
  onCategoryChange(value: string): void;
  onUserAgentChange(value: string): void;
}

export function WebappEditorDialog(props: Props) {
  const { t } = useTranslation();
  const { form, mode } = props;
  const customIcon = Form.useWatch('customIcon', { form, preserve: true }) === true;
  const icon = Form.useWatch('icon', { form, preserve: true }) ?? '';
  const uaType = Form.useWatch('uaType', { form, preserve: true }) ?? '';
  const size = Form.useWatch('size', { form, preserve: true }) ?? '';
  return (
    <Modal
      open={props.open}
      title={`${t(props.isEdit ? 'edit' : 'add')} WebApp`}
      okText={t('ok')}
      cancelText={t('cancel')}
      onOk={props.onOk}
      onCancel={props.onCancel}
      afterClose={props.afterClose}
      confirmLoading={props.saving}
      keyboard
      width={520}
      // The main window is small: the dialog starts near its top, and a long form scrolls inside it.
      style={{ top: 24 }}
      styles={{ body: { maxHeight: 'calc(100vh - 190px)', overflowY: 'auto', overflowX: 'hidden' } }}
      className="webapp-editor"
    >
      <Segmented<EditorTab>
        block
        value={mode}
        onChange={props.onModeChange}
        options={[
          { value: 1, label: t('basic') },
          { value: 2, label: t('advanced') },
          { value: 3, label: t('other') },
        ]}
        style={{ marginBottom: 16 }}
      />
      {/* Labels wrap: a long one ("Open in Default Browser", and longer in other languages) would
          otherwise run under its control. */}
      <Form form={form} labelCol={{ span: 8 }} wrapperCol={{ span: 16 }} labelAlign="start" labelWrap colon={false} preserve>
        <BasicFields
          hidden={mode !== 1}
          customIcon={customIcon}
          icon={icon}
          uaType={uaType}
          size={size}
          titleLoading={props.titleLoading}
          categoryOptions={props.categoryOptions}
          sizeOptions={props.sizeOptions}
          userAgentOptions={props.userAgentOptions}
          onUrlBlur={props.onUrlBlur}
          onToggleCustomIcon={props.onToggleCustomIcon}
          onCategoryChange={props.onCategoryChange}
          onUserAgentChange={props.onUserAgentChange}
        />
        <AdvancedFields hidden={mode !== 2} showAccountLabel={props.showAccountLabel} />
        <OtherFields hidden={mode !== 3} />
        {props.isEdit && (
          <Form.Item name="label" label="ID" hidden>
            <Input disabled />
          </Form.Item>
        )}
      </Form>
    </Modal>
  );
}
