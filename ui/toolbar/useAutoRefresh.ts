// Timed reloads of the site's page. The setting is shared by every window of a webapp with the
// same label: switching it on starts the reloads in each of them, switching it off (in any of
// them) stops them all. The period is the one stored when the reloads started.
import { useCallback, useEffect, useRef } from 'react';
import { useLocalStorageState } from '../base/useLocalStorageState';
import { runInContent } from '../launcher/contentView';
import { autoRefreshKey, defaultAutoRefresh, defaultRefreshSeconds, refreshPeriodSeconds, type AutoRefreshSetting } from './autoRefresh';

function asSetting(value: unknown): AutoRefreshSetting {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return defaultAutoRefresh;
  const { enable, seconds } = value as Partial<AutoRefreshSetting>;
  return { enable: enable === true, seconds: typeof seconds === 'number' ? seconds : 0 };
}

export function useAutoRefresh(settingLabel: string, contentLabel: string) {
  const [stored, setStored] = useLocalStorageState<AutoRefreshSetting>(autoRefreshKey(settingLabel), defaultAutoRefresh);
  const setting = asSetting(stored);
  const secondsRef = useRef(setting.seconds);
  secondsRef.current = setting.seconds;
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // Counts the runs of reloads: a reload still under way when its run was cancelled (a pause,
  // the setting switched off elsewhere, the window closing) must not start the next one.
  const run = useRef(0);

  const cancel = useCallback(() => {
    run.current++;
    clearTimeout(timer.current);
    timer.current = undefined;
  }, []);

  const schedule = useCallback(
    (periodSeconds: number) => {
      cancel();
      const thisRun = run.current;
      timer.current = setTimeout(() => {
        runInContent(contentLabel, 'location.reload()').then(
          () => {
            if (run.current === thisRun) schedule(periodSeconds);
          },
          // The web view is gone or refused: the reloads end until switched on again.
          () => {
            if (run.current === thisRun) timer.current = undefined;
          },
        );
      }, periodSeconds * 1000);
    },
    [cancel, contentLabel],
  );

  useEffect(() => {
    if (setting.enable) schedule(refreshPeriodSeconds(secondsRef.current));
    else cancel();
    return cancel;
  }, [setting.enable, schedule, cancel]);

  const orDefault = (seconds: number) => (seconds === 0 ? defaultRefreshSeconds : seconds);

  const changeSeconds = useCallback(
    (value: number | null) => setStored((previous) => ({ enable: asSetting(previous).enable, seconds: value ?? 0 })),
    [setStored],
  );
  const play = useCallback(
    () => setStored((previous) => ({ enable: true, seconds: orDefault(asSetting(previous).seconds) })),
    [setStored],
  );
  const pause = useCallback(() => {
    setStored((previous) => ({ enable: false, seconds: orDefault(asSetting(previous).seconds) }));
    cancel();
  }, [setStored, cancel]);

  return { setting, changeSeconds, play, pause };
}
