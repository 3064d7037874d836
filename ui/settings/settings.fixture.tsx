// The browser tests' page for the settings sheet: the settings entry and the sheet, with
// showSettings on window.settings for the test to call as the home screen's Ctrl+, would (it
// opens the sheet or closes it).
import '../testing/fixtureSettings';
import { useCallback, useEffect, useState } from 'react';
import { mountFixture } from '../testing/mountFixture';
import { SettingsEntry } from './SettingsEntry';
import { SettingsSheet } from './SettingsSheet';

function Settings() {
  const [open, setOpen] = useState(false);
  const toggle = useCallback(() => setOpen((shown) => !shown), []);
  useEffect(() => {
    Object.assign(window, { settings: { showSettings: toggle } });
  }, [toggle]);
  return (
    <div style={{ padding: 8 }}>
      <SettingsEntry onClick={() => setOpen(true)} />
      <SettingsSheet open={open} onClose={() => setOpen(false)} />
    </div>
  );
}

mountFixture(<Settings />);
