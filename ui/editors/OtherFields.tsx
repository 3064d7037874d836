// The third tab of the webapp editor: the two switches.
import { Form, Switch } from 'antd';
import { ExportOutlined, PlusSquareOutlined } from '@ant-design/icons';
import { useTranslation } from 'react-i18next';
import { FieldLabel } from './FieldLabel';

export function OtherFields({ hidden }: { hidden: boolean }) {
  const { t } = useTranslation();
  return (
    <>
      <Form.Item
        name="defaultBrowser"
        valuePropName="checked"
        label={<FieldLabel icon={<ExportOutlined />} text={t('openDefaultBrowser')} />}
        hidden={hidden}
      >
        <Switch />
      </Form.Item>
      <Form.Item name="allowNewTab" valuePropName="checked" label={<FieldLabel icon={<PlusSquareOutlined />} text={t('allowNewTab')} />} hidden={hidden}>
        <Switch />
      </Form.Item>
    </>
  );
}
