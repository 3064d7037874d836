// The settings sheet's drawer: slides in from the bottom of the main window with its five tabs at
// the left. Its content is built each time it opens and discarded when it closes, so every
// opening reads the settings, the start-at-login state and the shortcuts again and downloads the
// version and FAQ files again.
import {
  AppstoreOutlined,
  ControlOutlined,
  CustomerServiceOutlined,
  QuestionCircleOutlined,
  RocketOutlined,
  SettingOutlined,
} from '@ant-design/icons';
import { Drawer, Tabs, Typography } from 'antd';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { focusSelectWithoutScroll } from './focusWithoutScroll';
import './settings.css';

export type SettingsTab = 'appearance' | 'general' | 'support' | 'version' | 'faq';

interface Props {
  open: boolean;
  tab: SettingsTab;
  onTabChange(tab: SettingsTab): void;
  onClose(): void;
  panels: Record<SettingsTab, () => ReactNode>;
}

const tabIcons: Record<SettingsTab, ReactNode> = {
  appearance: <AppstoreOutlined />,
  general: <ControlOutlined />,
  support: <CustomerServiceOutlined />,
  version: <RocketOutlined />,
  faq: <QuestionCircleOutlined />,
};

const tabOrder: SettingsTab[] = ['appearance', 'general', 'support', 'version', 'faq'];

export function SettingsDrawer({ open, tab, onTabChange, onClose, panels }: Props) {
  const { t } = useTranslation();
  return (
    <Drawer
      open={open}
      placement="bottom"
      size="88%"
      onClose={onClose}
      destroyOnHidden
      closable={{ placement: 'end' }}
      rootClassName="settings-sheet"
      styles={{ header: { padding: '16px 32px' }, body: { padding: '8px 0 0 0' } }}
      title={
        <Typography.Title level={4} style={{ margin: 0, display: 'flex', alignItems: 'center', gap: 8 }}>
          <SettingOutlined style={{ fontSize: 24 }} />
          {t('settings')}
        </Typography.Title>
      }
    >
      <div className="settings-tabs-area" onMouseDownCapture={focusSelectWithoutScroll}>
        <Tabs
          tabPlacement="start"
          size="large"
          activeKey={tab}
          onChange={(key) => onTabChange(key as SettingsTab)}
          items={tabOrder.map((key) => ({
            key,
            label: (
              <span style={{ display: 'inline-flex', alignItems: 'center', gap: 8 }}>
                {tabIcons[key]}
                {key === 'faq' ? 'FAQ' : t(key)}
              </span>
            ),
            forceRender: true,
            children: <div className={`settings-panel settings-panel-${key}`}>{panels[key]()}</div>,
          }))}
          className="settings-tabs"
        />
      </div>
    </Drawer>
  );
}
