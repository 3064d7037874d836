// The support tab: who makes the program and how to reach them, and the invitation to promote it.
import { Collapse, Tag } from 'antd';
import { useTranslation } from 'react-i18next';
import { buildSettings } from '../base/buildSettings';

export function SupportPanel() {
  const { t } = useTranslation();
  return (
    <Collapse
      className="support-panel"
      activeKey={['about', 'promote']}
      collapsible="icon"
      expandIcon={() => null}
      items={[
        {
          key: 'about',
          label: t('aboutMe'),
          extra: <Tag color="blue">{`${t('email')}: ${buildSettings.supportEmail}`}</Tag>,
          children: <p style={{ margin: 0, whiteSpace: 'pre-wrap' }}>{t('aboutMeContent')}</p>,
        },
        {
          key: 'promote',
          label: t('promoteApp'),
          extra: <Tag color="blue">{t('thankYou')}</Tag>,
          children: <p style={{ margin: 0, whiteSpace: 'pre-wrap' }}>{t('promoteAppReward')}</p>,
        },
      ]}
    />
  );
}
