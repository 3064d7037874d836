// Opening every webapp of a group, after the user confirmed it. The dialog keeps its OK button
// busy until every launch has finished and then closes; when a launch failed it stays open, to be
// confirmed again or cancelled.
import { Modal } from 'antd';
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { AppsRecord } from '../../data/types';
import { batchOpenWebApps, type Launcher } from './openWebapps';

export function useBatchOpen(getApps: () => Promise<AppsRecord | null>, launcher: Launcher) {
  const { t } = useTranslation();
  const [modal, contextHolder] = Modal.useModal();
  const batchOpen = useCallback(
    (groupId: string) => {
      modal.confirm({
        title: t('batchOpenWebApps'),
        content: t('batchOpenWebAppsTip'),
        okText: t('ok'),
        cancelText: t('cancel'),
        onOk: () => batchOpenWebApps(groupId, getApps, launcher),
      });
    },
    [modal, t, getApps, launcher],
  );
  return { batchOpen, contextHolder };
}
