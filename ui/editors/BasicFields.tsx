// The first tab of the webapp editor: link, icon, name, group, user agent, size and opacity.
// Fields that do not apply (the icon field while the icon follows the link, the user-agent text
// of a preset, the width and height of a preset size) are hidden but keep their values.
import { Form, Input, InputNumber, Select, Slider } from 'antd';
import {
  AppstoreOutlined,
  BgColorsOutlined,
  ExpandOutlined,
  GlobalOutlined,
  LinkOutlined,
  LoadingOutlined,
  PictureOutlined,
  TagOutlined,
} from '@ant-design/icons';
import { useTranslation } from 'react-i18next';
import { FieldLabel } from './FieldLabel';
import { UrlIconAvatar } from './UrlIconAvatar';
import { customSizeKey, customUserAgentKey } from '../data/presets';

export interface SelectOption {
  value: string;
  label: string;
}

interface Props {
  hidden: boolean;
  customIcon: boolean;
  icon: string;
  uaType: string;
  size: string;
  titleLoading: boolean;
  categoryOptions: SelectOption[];
  sizeOptions: SelectOption[];
  userAgentOptions: SelectOption[];
  onUrlBlur(): void;
  onToggleCustomIcon(): void;
  onCategoryChange(value: string): void;
  onUserAgentChange(value: string): void;
}

const iconPlaceholder = 'https://example.com/favicon.png';

export function BasicFields(props: Props) {
  const { t } = useTranslation();
  const { hidden } = props;
  return (
    <>
      <Form.Item name="url" label={<FieldLabel icon={<LinkOutlined />} text={t('link')} />} hidden={hidden}>
        <Input
          placeholder="https://"
          onBlur={props.onUrlBlur}
          suffix={<UrlIconAvatar icon={props.icon} tooltip={t('customIcon')} onToggle={props.onToggleCustomIcon} />}
        />
      </Form.Item>
      <Form.Item
        name="icon"
        label={<FieldLabel icon={<PictureOutlined />} text={t('customIcon')} />}
        hidden={hidden || !props.customIcon}
      >
        <Input allowClear placeholder={iconPlaceholder} />
      </Form.Item>
      <Form.Item name="title" label={<FieldLabel icon={<TagOutlined />} text={t('name')} />} hidden={hidden}>
        <Input suffix={props.titleLoading ? <LoadingOutlined className="title-loading" style={{ color: '#45b787' }} /> : <span />} />
      </Form.Item>
      <Form.Item name="category" label={<FieldLabel icon={<AppstoreOutlined />} text={t('category')} />} hidden={hidden}>
        <Select options={props.categoryOptions} onChange={props.onCategoryChange} style={{ width: '100%' }} virtual={false} />
      </Form.Item>
      <Form.Item name="uaType" label={<FieldLabel icon={<GlobalOutlined />} text={t('useragent')} />} hidden={hidden}>
        <Select options={props.userAgentOptions} onChange={props.onUserAgentChange} listHeight={200} virtual={false} />
      </Form.Item>
      <Form.Item name="useragent" wrapperCol={{ offset: 8, span: 16 }} hidden={hidden || props.uaType !== customUserAgentKey}>
        <Input.TextArea autoSize={{ minRows: 1, maxRows: 3 }} />
      </Form.Item>
      <Form.Item name="size" label={<FieldLabel icon={<ExpandOutlined />} text={t('size')} />} hidden={hidden}>
        <Select options={props.sizeOptions} virtual={false} />
      </Form.Item>
      <Form.Item wrapperCol={{ offset: 8, span: 16 }} hidden={hidden || props.size !== customSizeKey} style={{ marginBottom: 0 }}>
        <div style={{ display: 'flex', gap: 8 }}>
          <Form.Item name="width" style={{ flex: 1 }}>
            <InputNumber stringMode min="1" precision={0} placeholder={t('width')} style={{ width: '100%' }} />
          </Form.Item>
          <Form.Item name="height" style={{ flex: 1 }}>
            <InputNumber stringMode min="1" precision={0} placeholder={t('height')} style={{ width: '100%' }} />
          </Form.Item>
        </div>
      </Form.Item>
      <Form.Item name="opacity" label={<FieldLabel icon={<BgColorsOutlined />} text={t('opacity')} />} hidden={hidden}>
        <Slider min={0.2} max={1} step={0.01} style={{ marginInlineEnd: 10 }} tooltip={{ formatter: (value) => `${Math.round((value ?? 0) * 100)}%` }} />
      </Form.Item>
    </>
  );
}
