// The tile menu's actions that reach past the store, as the home screen hands them to the menu:
// a refusal of the system browser or of centring a window is told to the user.
import type { message } from 'antd';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { TextKey } from '../../i18n/tables';
import { centerShow, openDefaultBrowser, refreshIcon, type GetApps, type TileAction } from './tileActions';

type MessageApi = ReturnType<typeof message.useMessage>[0];

export interface TileMenuActions {
  refreshIcon(groupId: string, label: string): Promise<void>;
  openDefaultBrowser(groupId: string, label: string): Promise<void>;
  centerShow(groupId: string, label: string): Promise<void>;
}

export function useTileMenuActions(getApps: GetApps, messageApi: MessageApi): TileMenuActions {
  const { t } = useTranslation();
  return useMemo(() => {
    // A tile action whose refusal the user is told about, by the text key it answers with.
    const toldWhen =
      <Outcome extends string>(action: TileAction<Outcome>, refusal: Outcome & TextKey) =>
      async (groupId: string, label: string) => {
        if ((await action(getApps, groupId, label)) === refusal) void messageApi.error(t(refusal));
      };
    return {
      refreshIcon: async (groupId: string, label: string) => {
        await refreshIcon(getApps, groupId, label);
      },
      openDefaultBrowser: toldWhen(openDefaultBrowser, 'invalidURL'),
      centerShow: toldWhen(centerShow, 'windowNotOpen'),
    };
  }, [getApps, messageApi, t]);
}
