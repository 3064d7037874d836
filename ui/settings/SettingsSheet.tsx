// The settings sheet of the main page, open while `open` holds; `onClose` is asked for by its
// close button, its mask and Escape. The tab last chosen stays chosen while the page lives. The
// sheet is built when first opened (the home screen's first frame draws none of it) and stays
// afterwards, so it can slide out; its panels are built anew at each opening.
import { useState } from 'react';
import { useAppsStore } from '../data/useAppsStore';
import { AppearancePanel } from '../theme/AppearancePanel';
import { useUpdateChecker } from '../updates/updateChecker';
import { FaqPanel } from './FaqPanel';
import { GeneralPanel } from './GeneralPanel';
import { SettingsDrawer, type SettingsTab } from './SettingsDrawer';
import { SupportPanel } from './SupportPanel';
import { VersionPanel } from './VersionPanel';

interface Props {
  open: boolean;
  onClose(): void;
}

export function SettingsSheet({ open, onClose }: Props) {
  const [built, setBuilt] = useState(open);
  if (open && !built) setBuilt(true);
  return built ? <BuiltSettingsSheet open={open} onClose={onClose} /> : null;
}

function BuiltSettingsSheet({ open, onClose }: Props) {
  const [tab, setTab] = useState<SettingsTab>('appearance');
  const { getApps, setGroups, resetApp } = useAppsStore({ needInit: false });
  // The home screen's checker has checked at the page's start; the version panel checks on request.
  const { init: checkUpdate } = useUpdateChecker({ needInit: false });
  return (
    <SettingsDrawer
      open={open}
      tab={tab}
      onTabChange={setTab}
      onClose={onClose}
      panels={{
        appearance: () => <AppearancePanel />,
        general: () => <GeneralPanel getApps={getApps} setGroups={setGroups} resetApp={resetApp} />,
        support: () => <SupportPanel />,
        version: () => <VersionPanel checkUpdate={checkUpdate} />,
        faq: () => <FaqPanel />,
      }}
    />
  );
}
