// The browser tests' page for the editors: the webapp editor and the group editor over the apps
// store, with their openings and the tile menu's actions on window.editors for the test to call
// as the home screen would.
import '../testing/fixtureSettings';
import { message } from 'antd';
import { useEffect, useRef } from 'react';
import { useAppsStore } from '../data/useAppsStore';
import type { Group } from '../data/types';
import { useTileMenuActions } from '../home/board/useTileMenuActions';
import { mountFixture } from '../testing/mountFixture';
import { GroupEditor, type GroupEditorHandle } from './GroupEditor';
import { WebappEditor, type WebappEditorHandle } from './WebappEditor';

const categories = [{ label: 'featured', value: 'featured' }];

function Editors() {
  const store = useAppsStore({ needInit: false });
  const webappEditor = useRef<WebappEditorHandle>(null);
  const groupEditor = useRef<GroupEditorHandle>(null);
  const [messageApi, messageHolder] = message.useMessage();
  const tileActions = useTileMenuActions(store.getApps, messageApi);
  useEffect(() => {
    Object.assign(window, {
      editors: {
        ...tileActions,
        showModal: () => webappEditor.current!.open(null),
        handleEdit: (groupId: string, label: string) => webappEditor.current!.open({ groupId, label }),
        editGroup: (group: Group | null) => groupEditor.current!.open(group),
      },
    });
  });
  return (
    <>
      {messageHolder}
      <WebappEditor ref={webappEditor} categories={categories} getApps={store.getApps} addWebapp={store.addWebapp} editWebapp={store.editWebapp} />
      <GroupEditor ref={groupEditor} updateGroup={store.updateGroup} addGroup={store.addGroup} removeGroup={store.removeGroup} />
    </>
  );
}

mountFixture(<Editors />);
