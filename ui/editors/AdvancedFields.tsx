// The second tab of the webapp editor: the page script and the account label (the browsing data
// that webapps with the same label share).
import { Form, Input } from 'antd';
import { CodeOutlined, UserOutlined } from '@ant-design/icons';
import { useTranslation } from 'react-i18next';
import { FieldLabel } from './FieldLabel';

// The account label names one folder of browsing data, so it is one line: a line break typed or
// pasted becomes a space.
export const oneLine = (value: unknown) => (typeof value === 'string' ? value.replace(/[\r\n]+/g, ' ') : value);

export function AdvancedFields({ hidden, showAccountLabel }: { hidden: boolean; showAccountLabel: boolean }) {
  const { t } = useTranslation();
  return (
    <>
      <Form.Item name="jsScript" label={<FieldLabel icon={<CodeOutlined />} text={t('JSscript')} />} hidden={hidden}>
        <Input.TextArea autoSize={{ minRows: 6, maxRows: 14 }} spellCheck={false} style={{ fontFamily: 'monospace' }} />
      </Form.Item>
      <Form.Item
        name="accountMultiLabel"
        label={<FieldLabel icon={<UserOutlined />} text={t('accountMultiLabel')} />}
        hidden={hidden || !showAccountLabel}
        normalize={oneLine}
      >
        {/* A text area only so that the long hint wraps instead of being cut; it grows with it. */}
        <Input.TextArea autoSize={{ minRows: 1, maxRows: 3 }} placeholder={t('sameLabelShareCache')} spellCheck={false} />
      </Form.Item>
    </>
  );
}
