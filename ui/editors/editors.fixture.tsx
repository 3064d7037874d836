// The browser tests' page for the editors: the webapp editor and the group editor over the apps
// store, with their operations on window.editors for the test to call as the home screen would.
import '../testing/fixtureSettings';
import { useEffect } from 'react';
import { useAppsStore } from '../data/useAppsStore';
import { mountFixture } from '../testing/mountFixture';
import type { Group } from '../data/types';
import { useGroupEditor } from './useGroupEditor';
import { useWebappEditor } from './useWebappEditor';

const categories = [{ label: 'featured', value: 'featured' }];

function Editors() {
  const store = useAppsStore({ needInit: false });
  const editor = useWebappEditor({ categories, getApps: store.getApps, setGroups: store.setGroups });
  const groups = useGroupEditor({ updateGroup: store.updateGroup, addGroup: store.addGroup, removeGroup: store.removeGroup });
  useEffect(() => {
    Object.assign(window, {
      editors: {
        ...editor,
        editGroup(group: Group | null) {
          groups.currentGroup.current = group;
          groups.isEdit.current = group !== null;
          groups.setVisible(true);
        },
      },
    });
  });
  return (
    <>
      {editor.WebappsModalRef}
      {groups.GroupModalRef}
    </>
  );
}

mountFixture(<Editors />);
