// The edge revealer of one page: when the cursor comes to rest at the left or right screen edge
// at the height of this page's window, and that window was slid out by the edge hider, the
// window comes back flush with that edge and gets the focus. It acts only while edge hiding is
// on; a window the user hid (a shortcut, its close control) stays hidden. With edge hiding off,
// no edge brings a window back, so a window still slid out comes back by itself: when the switch
// goes off, when the page starts, and when the user shows it again after hiding it; a bring-back
// that fails is tried again until the window is back.
import { logger } from '../base/logger';
import { findWindowByLabel } from '../windows/windowLookup';
import { listen, type EventMessage, type UnlistenFn } from '../platform/core';
import { LogicalPosition, type Window } from '../platform/window';
import { CursorRest } from './cursorRest';
import { atWindowHeight, revealPosition, type Edge } from './dockRule';
import { edgeHidingOn, onEdgeHidingChange } from './edgeHideSetting';
import { primaryScreenSize } from '../windows/screenSize';
import { leftLabelsKey, readDockedLabels, readSlideState, rightLabelsKey, writeSlideState, type SlideState } from './slideState';
import { isHiddenByUser, onHiddenByUserChange } from '../windows/userHiddenWindows';

export const revealDelay = 500;
export const bringBackRetryDelay = 1000;

// Whether the edge pieces may bring the window back: it was slid out by the edge hider, and it
// has not been hidden by the user since (one shown again by anything counts as in reach).
async function revealable(window: Window, state: SlideState): Promise<boolean> {
  if (state.sliding !== true) return false;
  if (!isHiddenByUser(window.label)) return true;
  return window.isVisible();
}

// Puts the window back at `position` (logical) and shows it. From the move on the position is the
// user's again (the toolbar keeps it); a window that could not be put back stays slid out, so
// the next try finds it still owed.
async function putBack(window: Window, position: { x: number; y: number }): Promise<void> {
  const state = readSlideState(window.label) ?? {};
  writeSlideState(window.label, { ...state, sliding: false });
  try {
    await window.setPosition(new LogicalPosition(position.x, position.y));
    await window.show();
  } catch (error) {
    writeSlideState(window.label, { ...(readSlideState(window.label) ?? {}), sliding: true });
    throw error;
  }
}

export async function revealWindow(window: Window, position: { x: number; y: number }): Promise<void> {
  await putBack(window, position);
  await window.setFocus();
}

export class EdgeRevealer {
  // Every page hears every move: a move only notes where the cursor is. Whether edge hiding is
  // on is asked when the cursor rests, as the switch may change without a word to this page.
  private readonly rest = new CursorRest((x, y) => void this.reveal(x, y).catch((error) => logger.error('【edge】', error)), revealDelay);
  private readonly onMouseMove = (event: EventMessage<[number, number]>): void => {
    const position = event.payload;
    this.rest.move(position[0], position[1]);
  };
  private stops: (() => void)[] = [];
  private stopped = false;
  private retry: ReturnType<typeof setTimeout> | undefined;

  constructor(readonly label: string) {}

  async start(): Promise<void> {
    const unlisten: UnlistenFn = await listen<[number, number]>('mouse_move', this.onMouseMove);
    if (this.stopped) return unlisten();
    this.stops.push(unlisten);
    this.stops.push(onEdgeHidingChange(() => this.bringBackOwnNow()));
    this.stops.push(onHiddenByUserChange(() => this.bringBackOwnNow()));
    // A page loaded again while its window was still out, edge hiding off.
    this.bringBackOwnNow();
  }

  // Physical cursor position at rest.
  async reveal(x: number, y: number): Promise<void> {
    if (!edgeHidingOn()) return;
    if (x === 0) {
      await this.revealFirst('left', y, null);
      return;
    }
    const screen = await primaryScreenSize();
    if (screen && x >= screen.width - 1) await this.revealFirst('right', y, screen.width);
  }

  private async revealFirst(edge: Edge, cursorY: number, screenWidth: number | null): Promise<void> {
    for (const label of readDockedLabels(edge === 'left' ? leftLabelsKey : rightLabelsKey)) {
      const state = readSlideState(label);
      if (!state || !(edge === 'left' ? state.isLeft : state.isRight)) continue;
      const window = await findWindowByLabel(label);
      if (!window) continue;
      const scale = await window.scaleFactor();
      if (!atWindowHeight(cursorY / scale, state)) continue;
      if (edge === 'left') {
        console.log('【匹配到左边】', state);
        console.log('【匹配到左边】min', state.y);
        console.log('【匹配到左边】max', (state.y ?? 0) + (state.height ?? 0));
        console.log('【匹配到左边】window', window);
      }
      if (!(await revealable(window, state))) return;
      await revealWindow(window, revealPosition(edge, state, (screenWidth ?? 0) / scale));
      return;
    }
  }

  // With edge hiding off: brings this page's window back if it is still slid out, and tries
  // again a while later when that fails.
  bringBackOwnNow(): void {
    clearTimeout(this.retry);
    this.retry = undefined;
    if (this.stopped || edgeHidingOn()) return;
    const tryLater = () => {
      if (!this.stopped) this.retry = setTimeout(() => this.bringBackOwnNow(), bringBackRetryDelay);
    };
    this.bringBackOwn().then(
      (done) => void (done ? undefined : tryLater()),
      (error: unknown) => {
        logger.error('【edge】', error);
        tryLater();
      },
    );
  }

  // False when the window is still out and could not be brought back. A window the user hides
  // is not owed now: it comes back when the user shows it again.
  async bringBackOwn(): Promise<boolean> {
    const state = readSlideState(this.label);
    if (!state || state.sliding !== true || !(state.isLeft || state.isRight)) return true;
    const window = await findWindowByLabel(this.label);
    if (!window) return false;
    if (!(await revealable(window, state))) return true;
    const edge: Edge = state.isLeft ? 'left' : 'right';
    const screen = edge === 'right' ? await primaryScreenSize() : null;
    if (edge === 'right' && !screen) return false;
    const scale = await window.scaleFactor();
    await putBack(window, revealPosition(edge, state, (screen?.width ?? 0) / scale));
    return true;
  }

  stop(): void {
    this.stopped = true;
    clearTimeout(this.retry);
    this.rest.cancel();
    for (const stop of this.stops.splice(0)) stop();
  }
}
