// The settings sheet of the main page: `SettingsRef` (the settings icon, which shows or hides the
// sheet), `SettingsSideSheetRef` (the sheet, placed by the home screen) and `showSettings`. The
// tab last chosen stays chosen while the page lives.
import { SettingOutlined } from '@ant-design/icons';
import { useCallback, useState, type ReactElement } from 'react';
import { useAppsStore } from '../data/useAppsStore';
import { AppearancePanel } from '../theme/AppearancePanel';
import { FaqPanel } from './FaqPanel';
import { GeneralPanel } from './GeneralPanel';
import { SettingsSheet, type SettingsTab } from './SettingsSheet';
import { SupportPanel } from './SupportPanel';
import { useUpdateChecker } from '../updates/updateChecker';
import { VersionPanel } from './VersionPanel';

export interface Settings {
  SettingsRef: ReactElement;
  SettingsSideSheetRef: ReactElement;
  showSettings(): void;
}

export function useSettings(): Settings {
  const [open, setOpen] = useState(false);
  const [tab, setTab] = useState<SettingsTab>('appearance');
  const { getApps, setGroups, resetApp } = useAppsStore({ needInit: false });
  // The home screen's checker has checked at the page's start; the version panel checks on request.
  const { init: checkUpdate } = useUpdateChecker({ needInit: false });
  const showSettings = useCallback(() => setOpen((shown) => !shown), []);

  const SettingsRef = (
    <SettingOutlined
      role="button"
      aria-label="settings"
      className="settings-entry"
      style={{ fontSize: 24, cursor: 'pointer' }}
      onClick={showSettings}
    />
  );

  const SettingsSideSheetRef = (
    <SettingsSheet
      open={open}
      tab={tab}
      onTabChange={setTab}
      onClose={() => setOpen(false)}
      panels={{
        appearance: () => <AppearancePanel />,
        general: () => <GeneralPanel getApps={getApps} setGroups={setGroups} resetApp={resetApp} />,
        support: () => <SupportPanel />,
        version: () => <VersionPanel checkUpdate={checkUpdate} />,
        faq: () => <FaqPanel />,
      }}
    />
  );

  return { SettingsRef, SettingsSideSheetRef, showSettings };
}
