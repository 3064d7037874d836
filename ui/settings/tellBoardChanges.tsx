// After an import that had to mend webapps so that their windows can open, the user is told
// which ones and what changed, before the page loads the new board. Each entry names the webapp
// (or group) and the fields: "ID" for a fresh label or group id, the field's own name for a value
// left out.
import type { TFunction } from 'i18next';
import type { BoardChange, MendedField } from '../data/boardCheck';
import type { ModalApi } from './askPageScripts';

function fieldName(t: TFunction, field: MendedField): string {
  if (field === 'id' || field === 'label') return 'ID';
  if (field === 'width' || field === 'height' || field === 'opacity' || field === 'size' || field === 'accountMultiLabel') return t(field);
  if (field === 'uaType') return t('useragent');
  return field;
}

export function changeLine(t: TFunction, change: BoardChange): string {
  const what = change.title === undefined ? t(change.group) || change.group : `${t(change.group) || change.group} / ${change.title}`;
  return `${what} (${change.fields.map((field) => fieldName(t, field)).join(', ')})`;
}

// Resolves once the user has closed the message.
export function tellBoardChanges(modal: ModalApi, t: TFunction, changes: BoardChange[]): Promise<void> {
  return new Promise((resolve) => {
    void modal.info({
      width: 480,
      okText: t('ok'),
      content: (
        <div className="import-changes">
          <p style={{ marginTop: 0 }}>{t('importChangedWebapps')}</p>
          <ul style={{ maxHeight: 200, overflow: 'auto', paddingInlineStart: 20, margin: 0 }}>
            {changes.map((change, index) => (
              <li key={index}>{changeLine(t, change)}</li>
            ))}
          </ul>
        </div>
      ),
      afterClose: resolve,
    });
  });
}
