// The confirmation dialog of an update the update server offers: its version in the title, the
// question, the update's notes (shown as text, whatever they hold), and while it downloads and
// installs, the progress. OK is busy meanwhile; a failure leaves the dialog open with OK usable
// again and says why, so the user can try again or cancel. Cancel closes it and changes nothing.
import { Alert, Modal, Progress, Typography } from 'antd';
import { useState } from 'react';
import { i18n } from '../i18n/i18n';
import type { DownloadEvent } from '../platform/updater';
import { countDownload, downloadPercent, type DownloadState } from './downloadProgress';

export interface UpdateDialogProps {
  version: string;
  notes?: string;
  // Downloads and installs, reporting progress; the program starts again afterwards.
  install(onEvent: (event: DownloadEvent) => void): Promise<void>;
  onClose(): void;
}

export function UpdateDialog({ version, notes, install, onClose }: UpdateDialogProps) {
  const [open, setOpen] = useState(true);
  const [busy, setBusy] = useState(false);
  const [progress, setProgress] = useState<DownloadState | null>(null);
  // Why the last try failed (the updater's own words).
  const [failure, setFailure] = useState<string | null>(null);
  const t = (key: string) => i18n.t(key);

  const onOk = async () => {
    setBusy(true);
    setFailure(null);
    let state: DownloadState = { received: 0, finished: false };
    try {
      await install((event) => {
        state = countDownload(state, event);
        setProgress(state);
      });
      setOpen(false);
    } catch (error) {
      console.error('【update】', error);
      setProgress(null);
      setFailure(error instanceof Error ? error.message : String(error));
    } finally {
      setBusy(false);
    }
  };

  const percent = progress ? downloadPercent(progress) : undefined;
  return (
    <Modal
      open={open}
      title={`${t('foundNewVersion')} v${version}`}
      okText={t('ok')}
      cancelText={t('cancel')}
      okButtonProps={{ loading: busy }}
      cancelButtonProps={{ disabled: busy }}
      closable={!busy}
      mask={{ closable: false }}
      keyboard={!busy}
      onOk={() => void onOk()}
      onCancel={() => setOpen(false)}
      afterClose={onClose}
      rootClassName="update-dialog"
    >
      <Typography.Paragraph>{t('foundNewVersionContent')}</Typography.Paragraph>
      {notes ? (
        <Typography.Paragraph className="update-notes" style={{ whiteSpace: 'pre-wrap', maxHeight: 240, overflow: 'auto' }}>
          {notes}
        </Typography.Paragraph>
      ) : null}
      {failure !== null ? <Alert className="update-error" type="error" showIcon message={t('updateFailed')} description={failure} /> : null}
      {progress ? <Progress className="update-progress" percent={percent ?? 0} status={percent === undefined ? 'active' : undefined} /> : null}
    </Modal>
  );
}
