// The last row of the general panel: reset the board to the catalogue, and import or export the
// board as a file. Import and export show that they are busy while they run, and tell the user
// when they fail; a file that does not pass the checks leaves the board as it was, and webapps
// the checks had to mend are named.
import { Button, message, Modal } from 'antd';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { logger } from '../base/logger';
import { pageControl } from '../data/appsStore';
import type { AppsRecord, Group } from '../data/types';
import { askPageScripts } from './askPageScripts';
import { exportBoard, pickBoardFile } from './boardTransfer';
import { webappsWithScripts, withoutScripts } from '../data/importFile';
import { tellBoardChanges } from './tellBoardChanges';

// The apps store's operations that reset, export and import the board.
export interface BoardOperations {
  getApps(): Promise<AppsRecord | null>;
  setGroups(groups: Group[]): Promise<AppsRecord | null>;
  resetApp(): Promise<void>;
}

export function BoardDataButtons({ getApps, setGroups, resetApp }: BoardOperations) {
  const { t } = useTranslation();
  const [messageApi, messageHolder] = message.useMessage();
  const [modalApi, modalHolder] = Modal.useModal();
  const [exporting, setExporting] = useState(false);
  const [importing, setImporting] = useState(false);

  const onReset = () => {
    void modalApi.confirm({
      title: t('resetApp'),
      content: t('resetAppConfirm'),
      okText: t('ok'),
      cancelText: t('cancel'),
      onOk: () => resetApp(),
    });
  };

  const onExport = async () => {
    setExporting(true);
    try {
      await exportBoard(getApps);
    } catch (error) {
      logger.error('【导出】', error);
      void messageApi.error(t('exportFailed'));
    } finally {
      setExporting(false);
    }
  };

  const onImport = async () => {
    setImporting(true);
    try {
      const picked = await pickBoardFile();
      if (picked.kind === 'cancelled') return;
      if (picked.kind === 'unreadable') {
        console.error('【导入】', picked.error);
        void messageApi.error(t('importFailed'));
        return;
      }
      if (picked.kind === 'refused') {
        console.error('【导入】', picked.problem.kind, picked.problem.detail);
        void messageApi.error(t(picked.problem.kind === 'badLink' ? 'importBadLink' : 'importInvalidFile'));
        return;
      }
      let groups = picked.groups;
      const scripted = webappsWithScripts(groups);
      if (scripted.length > 0) {
        const choice = await askPageScripts(modalApi, t, scripted);
        if (choice === 'cancel') return;
        if (choice === 'without') groups = withoutScripts(groups);
      }
      if ((await setGroups(groups)) === null) {
        void messageApi.error(t('importFailed'));
        return;
      }
      // The board is saved; the page shows it once the user has read what was mended.
      if (picked.changes.length > 0) await tellBoardChanges(modalApi, t, picked.changes);
      pageControl.reload();
    } catch (error) {
      logger.error('【导入】', error);
      void messageApi.error(t('importFailed'));
    } finally {
      setImporting(false);
    }
  };

  return (
    // Where the three texts are too long for one line (German, French), import and export go
    // to a line of their own, still at the right.
    <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8 }}>
      {messageHolder}
      {modalHolder}
      <Button danger onClick={onReset}>
        {t('resetApp')}
      </Button>
      <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'flex-end', gap: 8, marginLeft: 'auto' }}>
        <Button loading={importing} onClick={() => void onImport()}>
          {t('importData')}
        </Button>
        <Button type="primary" loading={exporting} onClick={() => void onExport()}>
          {t('exportData')}
        </Button>
      </div>
    </div>
  );
}
