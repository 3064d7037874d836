// The browser tests' page for the settings sheet: the settings entry and the sheet, with
// showSettings on window.settings for the test to call as the home screen would.
import '../testing/fixtureSettings';
import { useEffect } from 'react';
import { mountFixture } from '../testing/mountFixture';
import { useSettings } from './useSettings';

function Settings() {
  const settings = useSettings();
  useEffect(() => {
    Object.assign(window, { settings: { showSettings: settings.showSettings } });
  });
  return (
    <div style={{ padding: 8 }}>
      {settings.SettingsRef}
      {settings.SettingsSideSheetRef}
    </div>
  );
}

mountFixture(<Settings />);
