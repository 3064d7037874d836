// The global shortcut service: the four shortcut texts in the store file, their registration
// through the global-shortcut plug-in, and what each shortcut does. The home screen runs one
// instance for the life of the main page; the settings sheet runs another while it records
// texts. Each instance has its own current texts, last applied texts and toggle flags; the
// handlers of the latest re-registration are the ones in force.
import { debounce, type Debounced } from '../base/debounce';
import { logger } from '../base/logger';
import { storeFile } from '../base/storeFile';
import { isRegistered, register, unregisterAll, type ShortcutEvent } from '../platform/globalShortcut';
import { mainWindowLabel } from '../data/windowLabels';
import { findWindowByLabel } from '../windows/windowLookup';
import { emptyShortcutTexts, perShortcutSlot, shortcutSlot, shortcutSlotKeys, shortcutSlotsAsShown, type ShortcutSlotKey } from './shortcutSlots';
import { isModifiersOnly, normalizeShortcut, shortcutCombination } from './shortcutText';
import {
  hideAllWindows,
  hideWebappWindows,
  hideWindowByUser,
  showAllWindows,
  showWebappWindows,
  showWindowByUser,
} from '../windows/windowVisibility';

// The apply step waits for the keys of a recording to settle.
export const applyDelay = 250;

type Texts = Record<ShortcutSlotKey, string>;

export interface ShortcutServiceEvents {
  // A slot's current text changed (read, recorded, or put back after a refusal).
  onText?: (key: ShortcutSlotKey, text: string) => void;
  // A recorded text was refused: another slot holds the same keys.
  onRefused?: (key: ShortcutSlotKey, takenBy: ShortcutSlotKey) => void;
}

// Re-registrations of every instance of the page run one after the other: two that overlapped
// would remove each other's shortcuts half way.
let reregistering: Promise<void> = Promise.resolve();

export class ShortcutService {
  // What the slots hold now (`localKeyRef`).
  readonly current: Texts = emptyShortcutTexts();
  // The last text each slot applied through this instance.
  readonly lastApplied: Texts = emptyShortcutTexts();
  // The text each slot held before the recording now under way: a refused text puts it back.
  private readonly settled: Texts = emptyShortcutTexts();
  bossHidden = false;
  webappsHidden = false;
  private readonly applySteps: Record<ShortcutSlotKey, Debounced<[string]>>;

  constructor(private readonly events: ShortcutServiceEvents = {}) {
    const step = (key: ShortcutSlotKey) => debounce((text: string) => void this.apply(key, text), applyDelay);
    this.applySteps = perShortcutSlot(step);
  }

  private setCurrent(key: ShortcutSlotKey, text: string): void {
    this.current[key] = text;
    this.events.onText?.(key, text);
  }

  // The stored text of a slot; a slot never set gets its default written first.
  async getKey(key: ShortcutSlotKey): Promise<string> {
    const stored = await storeFile.get(key);
    let text: string;
    if (typeof stored === 'string') {
      text = stored;
    } else {
      text = shortcutSlot(key).defaultText;
      await storeFile.set(key, text);
    }
    this.settled[key] = text;
    this.setCurrent(key, text);
    return text;
  }

  // Stores a recorded text (saved at once) and applies it after the keys settle. A text whose
  // keys another slot holds is refused: the slot keeps the text it had, and false comes back.
  async setKey(key: ShortcutSlotKey, text: string): Promise<boolean> {
    const combination = shortcutCombination(text);
    if (combination !== '') {
      for (const other of shortcutSlotKeys) {
        if (other === key) continue;
        const stored = await storeFile.get(other);
        if (typeof stored === 'string' && shortcutCombination(stored) === combination) {
          logger.warn('【注册快捷键】', key, text, 'taken by', other);
          await this.putBack(key);
          this.events.onRefused?.(key, other);
          return false;
        }
      }
    }
    await storeFile.set(key, text);
    this.setCurrent(key, text);
    this.registerKey(key, text);
    return true;
  }

  // The slot goes back to the text it held before the recording, which is what is registered.
  private async putBack(key: ShortcutSlotKey): Promise<void> {
    this.applySteps[key].cancel();
    const text = this.settled[key];
    await storeFile.set(key, text);
    this.setCurrent(key, text);
  }

  // The debounced apply step of one slot.
  registerKey(key: ShortcutSlotKey, text: string): void {
    this.applySteps[key](text);
  }

  private async apply(key: ShortcutSlotKey, text: string): Promise<void> {
    // A modifier held alone for a moment is a recording under way, not a text to go back to.
    if (!isModifiersOnly(text)) this.settled[key] = text;
    const normalized = normalizeShortcut(text);
    logger.info(`【注册快捷键】${key}`, normalized);
    logger.info(`【注册快捷键】${key}`, this.lastApplied[key]);
    if (normalized !== '') {
      let held: boolean;
      try {
        held = await isRegistered(normalized);
      } catch (error) {
        logger.error(`【注册快捷键】${key}`, error);
        held = true;
      }
      if (held || normalized === this.lastApplied[key]) return;
      this.lastApplied[key] = normalized;
    }
    await this.reregisterShortcuts();
  }

  // Reads the four slots (writing missing defaults) and registers them: the main page's start.
  async start(): Promise<void> {
    logger.info('【默认注册全局快捷键】');
    for (const key of shortcutSlotsAsShown) await this.getKey(key);
    await this.reregisterShortcuts();
  }

  // Removes every shortcut of the program (the developer-tools shortcut included) and registers
  // each slot that holds a text. Each slot stands on its own: a text the plug-in refuses is
  // logged and leaves that slot alone unregistered.
  reregisterShortcuts(): Promise<void> {
    const run = reregistering.then(() => this.reregister());
    reregistering = run.catch(() => undefined);
    return run;
  }

  private async reregister(): Promise<void> {
    await unregisterAll();
    logger.info('【注册快捷键】unregisterAll', ...shortcutSlotKeys.map((key) => this.current[key]));
    for (const key of shortcutSlotKeys) {
      if (this.current[key] === '') continue;
      const text = normalizeShortcut(await this.getKey(key));
      if (text === '') continue;
      try {
        await register(text, (event) => void this.handle(key, event));
      } catch (error) {
        logger.error(`【注册快捷键】${key}`, text, error);
      }
    }
  }

  private async handle(key: ShortcutSlotKey, event: ShortcutEvent): Promise<void> {
    const pressed = event.state === 'Pressed';
    switch (key) {
      case 'bossKey':
        if (!pressed) return;
        if (this.bossHidden) {
          this.bossHidden = false;
          await showAllWindows();
          logger.info('【注册快捷键】show');
        } else {
          this.bossHidden = true;
          await hideAllWindows();
          logger.info('【注册快捷键】hide');
        }
        return;
      case 'toggleMainWindowKey':
        await this.toggleMainWindow(pressed);
        return;
      case 'toggleWebappsKey':
        if (!pressed) return;
        if (this.webappsHidden) {
          this.webappsHidden = false;
          await showWebappWindows();
        } else {
          this.webappsHidden = true;
          await hideWebappWindows();
        }
        return;
      case 'onlyHiddenAllWindowKey':
        if (pressed) await hideAllWindows();
        return;
    }
  }

  private async toggleMainWindow(pressed: boolean): Promise<void> {
    const main = await findWindowByLabel(mainWindowLabel);
    if (!main) return;
    const visible = await main.isVisible();
    logger.info('【注册快捷键】toggleMainWindowKey', visible);
    if (!pressed) return;
    if (visible) {
      await hideWindowByUser(main);
    } else {
      await showWindowByUser(main);
      await main.setFocus();
    }
  }

  // Drops the apply steps still waiting (the instance's component has gone).
  dispose(): void {
    for (const key of shortcutSlotKeys) this.applySteps[key].cancel();
  }
}
