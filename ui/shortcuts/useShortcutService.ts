// The shortcut service for a component: the home screen starts it with `defaultInit` (reads and
// registers the four shortcuts once, when it mounts); the settings sheet passes its form, whose
// four fields are filled from the store and follow every change, and records through the
// setters. A recorded text that another shortcut already uses is refused with a message.
import { message } from 'antd';
import { useEffect, useRef, useState, type RefObject } from 'react';
import { i18n } from '../i18n/i18n';
import { ShortcutService } from './shortcutService';
import { emptyShortcutTexts, perShortcutSlot, shortcutSlotKeys, type ShortcutSlotKey } from './shortcutSlots';

// What the service needs of the settings sheet's form.
export interface ShortcutForm {
  setFieldsValue(values: Partial<Record<ShortcutSlotKey, string>>): void;
}

export interface ShortcutServiceOptions {
  defaultInit?: boolean;
  formRef?: RefObject<ShortcutForm | null>;
}

// One slot as a component sees it: its text now, how to record a new one (false when it was
// refused), and how to register a text without storing it.
export interface ShortcutSlotControl {
  text: string;
  set: (text: string) => Promise<boolean>;
  register: (text: string) => void;
}

export interface ShortcutServiceApi {
  slots: Record<ShortcutSlotKey, ShortcutSlotControl>;
  // The current texts without waiting for a render.
  localKeyRef: RefObject<Record<ShortcutSlotKey, string>>;
}

export function useShortcutService({ defaultInit = true, formRef }: ShortcutServiceOptions = {}): ShortcutServiceApi {
  const [texts, setTexts] = useState(emptyShortcutTexts);
  const formRefRef = useRef(formRef);
  formRefRef.current = formRef;
  const serviceRef = useRef<ShortcutService | null>(null);
  serviceRef.current ??= new ShortcutService({
    onText: (key, text) => {
      setTexts((previous) => (previous[key] === text ? previous : { ...previous, [key]: text }));
      formRefRef.current?.current?.setFieldsValue({ [key]: text });
    },
    onRefused: () => void message.warning(i18n.t('shortcutInUse')),
  });
  const service = serviceRef.current;
  const localKeyRef = useRef(service.current);

  useEffect(() => {
    if (defaultInit) service.start().catch((error: unknown) => console.error(error));
    return () => service.dispose();
  }, [defaultInit, service]);

  // The form is filled again whenever another form is given.
  const form = formRef?.current;
  useEffect(() => {
    if (!formRef) return;
    (async () => {
      for (const key of shortcutSlotKeys) await service.getKey(key);
    })().catch((error: unknown) => console.error(error));
  }, [form, formRef, service]);

  const slots = perShortcutSlot<ShortcutSlotControl>((key) => ({
    text: texts[key],
    set: (text) => service.setKey(key, text),
    register: (text) => service.registerKey(key, text),
  }));
  return { slots, localKeyRef };
}
