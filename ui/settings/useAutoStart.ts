// Start with the system: the switch shows what the start-at-login registration says. It is read
// when the panel is built and read back after every change, so the switch never shows a state
// that the system does not have; a change that fails is reported to the user.
import { useCallback, useEffect, useState } from 'react';
import { logger } from '../base/logger';
import * as autostart from '../platform/autostart';

export interface AutoStart {
  // The registration as last read; null until the first answer.
  enabled: boolean | null;
  busy: boolean;
  // Resolves false when the change failed.
  handleStartWithSystemChange(on: boolean): Promise<boolean>;
}

async function readBack(): Promise<boolean | null> {
  try {
    return await autostart.isEnabled();
  } catch (error) {
    logger.error('【是否随系统启动】', error);
    return null;
  }
}

export function useAutoStart(): AutoStart {
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    logger.info('【useAutoStart】rending...');
    let live = true;
    void readBack().then((answer) => {
      logger.info('【是否随系统启动】', answer);
      if (live && answer !== null) setEnabled(answer);
    });
    return () => {
      live = false;
    };
  }, []);

  const handleStartWithSystemChange = useCallback(async (on: boolean) => {
    setBusy(true);
    let failed = false;
    try {
      await (on ? autostart.enable() : autostart.disable());
    } catch (error) {
      failed = true;
      logger.error('【随系统启动】', on, error);
    }
    const answer = await readBack();
    if (answer !== null) setEnabled(answer);
    setBusy(false);
    return !failed && answer === on;
  }, []);

  return { enabled, busy, handleStartWithSystemChange };
}
