// The general tab of the settings sheet: start with the system, edge hiding, multiple accounts,
// the four shortcut recorders, the automatic backup, and reset, import and export of the board.
import { QuestionCircleOutlined } from '@ant-design/icons';
import { Divider, Form, message, Switch, Tooltip } from 'antd';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { logger } from '../base/logger';
import { useLocalStorageState } from '../base/useLocalStorageState';
import { accountMultiKey } from '../launcher';
import { useGoos } from '../windows/osType';
import { edgeHideKey } from '../edgeHiding/edgeHideSetting';
import { shortcutSlot, shortcutSlotsAsShown } from '../shortcuts/shortcutSlots';
import { useShortcutService } from '../shortcuts/useShortcutService';
import { BackupFields } from './BackupFields';
import { BoardDataButtons, type BoardOperations } from './BoardDataButtons';
import { ShortcutRecorder } from './ShortcutRecorder';
import { useAutoStart } from './useAutoStart';

export function GeneralPanel({ getApps, setGroups, resetApp }: BoardOperations) {
  const { t } = useTranslation();
  // The panel's own shortcut service fills the recorders from the store and stores what they
  // record; it registers the shortcuts anew once the keys have settled.
  const [form] = Form.useForm();
  const formRef = useRef(form);
  const shortcuts = useShortcutService({ defaultInit: false, formRef });
  const [messageApi, messageHolder] = message.useMessage();
  const { goos } = useGoos();
  const autoStart = useAutoStart();
  const [edgeHide, setEdgeHide] = useLocalStorageState<boolean>(edgeHideKey, false);
  const [accountMulti, setAccountMulti] = useLocalStorageState<boolean>(accountMultiKey, true);
  logger.info('【General】rending...');

  const edgeHideTip = `${t('windowEdgeHideTip')}${goos !== '' && goos !== 'Windows' ? t('appNeedAddAccessibility') : ''}${t('supportMainScreen')}`;

  const onStartWithSystem = async (on: boolean) => {
    if (!(await autoStart.handleStartWithSystemChange(on))) void messageApi.error(t('startWithSystemFailed'));
  };

  return (
    <Form form={form} labelCol={{ span: 10 }} wrapperCol={{ span: 14 }} labelAlign="start" labelWrap colon={false} className="general-panel">
      {messageHolder}
      <Form.Item label={t('startWithSystem')}>
        <Switch
          checked={autoStart.enabled === true}
          loading={autoStart.busy || autoStart.enabled === null}
          onChange={(on) => void onStartWithSystem(on)}
          data-testid="start-with-system"
        />
      </Form.Item>
      <Form.Item
        label={
          <Tooltip title={edgeHideTip}>
            <span>
              {t('windowEdgeHide')} <QuestionCircleOutlined />
            </span>
          </Tooltip>
        }
      >
        <Switch checked={edgeHide === true} onChange={(on) => setEdgeHide(on)} data-testid="edge-hide" />
      </Form.Item>
      {goos === 'Windows' && (
        <Form.Item label={t('accountMultiOpen')}>
          <Switch checked={accountMulti === true} onChange={(on) => setAccountMulti(on)} data-testid="account-multi" />
        </Form.Item>
      )}
      {shortcutSlotsAsShown.map((key) => (
        <Form.Item key={key} name={key} label={t(shortcutSlot(key).labelKey)} htmlFor={`shortcut-${key}`}>
          <ShortcutRecorder
            id={`shortcut-${key}`}
            onRecord={(text) => void shortcuts.slots[key].set(text)}
            onRefused={(reason) => void messageApi.error(t(reason))}
          />
        </Form.Item>
      ))}
      <Divider>{t('autoBackup')}</Divider>
      <BackupFields />
      <Divider />
      <BoardDataButtons getApps={getApps} setGroups={setGroups} resetApp={resetApp} />
    </Form>
  );
}
