// Before an import brings page scripts onto the board, the user decides: a page script runs
// inside every page of its site, so it is only imported on purpose.
import { Button, type Modal } from 'antd';
import type { TFunction } from 'i18next';
import type { Webapp } from '../data/types';

export type ScriptChoice = 'with' | 'without' | 'cancel';
export type ModalApi = ReturnType<typeof Modal.useModal>[0];

export function askPageScripts(modal: ModalApi, t: TFunction, webapps: Webapp[]): Promise<ScriptChoice> {
  return new Promise((resolve) => {
    let settled = false;
    const choose = (choice: ScriptChoice) => {
      if (settled) return;
      settled = true;
      instance.destroy();
      resolve(choice);
    };
    const instance = modal.confirm({
      title: t('importScriptsTitle'),
      width: 480,
      content: (
        <div className="import-scripts">
          <p>{t('importScriptsConfirm')}</p>
          <ul style={{ maxHeight: 160, overflow: 'auto', paddingInlineStart: 20, margin: 0 }}>
            {webapps.map((webapp, index) => (
              <li key={`${webapp.label}-${index}`}>{webapp.title || webapp.url}</li>
            ))}
          </ul>
        </div>
      ),
      footer: (
        <div style={{ display: 'flex', justifyContent: 'flex-end', flexWrap: 'wrap', gap: 8, marginTop: 16 }}>
          <Button onClick={() => choose('cancel')}>{t('cancel')}</Button>
          <Button onClick={() => choose('without')}>{t('importWithoutScripts')}</Button>
          <Button type="primary" danger onClick={() => choose('with')}>
            {t('importWithScripts')}
          </Button>
        </div>
      ),
      onCancel: () => choose('cancel'),
    });
  });
}
