import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { writeLocalState } from '../base/localState';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { Window } from '../platform/window';
import { captureConsole } from '../testing/consoleLines';
import { installFakeWindows, type FakeWindow, type FakeWindows } from '../testing/fakeWindows';
import { EdgeHider } from './edgeHider';
import { EdgeRevealer } from './edgeRevealer';
import { startFocusWatcher } from './focusWatcher';
import { leftLabelsKey, readDockedLabels, readSlideState, rightLabelsKey } from './slideState';
import { hideAllWindows, hideWebappWindows, showAllWindows, showWebappWindows } from '../windows/windowVisibility';

const label = 'qd-search-google';
let bridge: FakeBridge;
let windows: FakeWindows;
let own: FakeWindow;
let hider: EdgeHider;
let revealer: EdgeRevealer;
let stopWatcher: () => void;
// Whether the page's document has the focus (a page in a window without focus has none).
let documentFocused: boolean;

async function startPage(window: Partial<FakeWindow>, scale = 1) {
  own = windows.add(label, { x: 3, y: 120, width: 360, height: 600, scaleFactor: scale, focused: true, ...window });
  windows.add('main', { x: 700, y: 100 });
  hider = new EdgeHider(new Window(label), () => documentFocused);
  revealer = new EdgeRevealer(label);
  await hider.start();
  await revealer.start();
  stopWatcher = startFocusWatcher(hider, () => documentFocused);
  // The first classification comes 200 ms after the start, plus the 250 ms of the moves.
  await vi.advanceTimersByTimeAsync(450);
}

// Another window takes the focus.
function loseFocus() {
  own.focused = false;
  documentFocused = false;
}

function restCursor(x: number, y: number) {
  bridge.emit('mouse_move', [x, y]);
}

const ownMoves = () => windows.moves.filter(([moved]) => moved === label).map(([, x, y]) => [Math.round(x), Math.round(y)]);

beforeEach(() => {
  vi.useFakeTimers();
  bridge = installFakeBridge();
  windows = installFakeWindows(bridge);
  Object.assign(windows.screen, { width: 1920, height: 1080 });
  documentFocused = true;
  writeLocalState('windowEdgeHideSingle', true);
  captureConsole();
});
afterEach(() => {
  stopWatcher?.();
  hider?.stop();
  revealer?.stop();
  vi.useRealTimers();
  vi.restoreAllMocks();
  bridge.remove();
  localStorage.clear();
  sessionStorage.clear();
});

describe('edge hider', () => {
  it('docks a window dropped at physical x 3 on the left, slides it out in ten steps once it loses the focus, and hides it', async () => {
    await startPage({});
    expect(readSlideState(label)).toEqual({ isLeft: true, isRight: false, x: 3, y: 120, width: 360, height: 600 });
    expect(readDockedLabels(leftLabelsKey)).toEqual([label]);
    expect(readDockedLabels(rightLabelsKey)).toEqual([]);

    loseFocus();
    // Within the next focus poll (2 s) plus the slide-out debounce (1 s).
    await vi.advanceTimersByTimeAsync(999);
    expect(ownMoves()).toEqual([]);
    await vi.advanceTimersByTimeAsync(2200);
    expect(ownMoves()).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map((step) => [Math.round(3 - 35.7 * step), 120]));
    expect(own.visible).toBe(false);
    expect(readSlideState(label)?.sliding).toBe(true);
    // The hidden window is classified again at the same edge, still slid out; no further slide.
    await vi.advanceTimersByTimeAsync(5000);
    expect(readSlideState(label)).toMatchObject({ isLeft: true, x: -354, sliding: true });
    expect(ownMoves()).toHaveLength(10);
  });

  it('docks a window whose right side meets the screen edge on the right and slides it to the screen width', async () => {
    await startPage({ x: 1920 - 360 });
    expect(readSlideState(label)).toMatchObject({ isLeft: false, isRight: true, x: 1560 });
    expect(readDockedLabels(rightLabelsKey)).toEqual([label]);
    loseFocus();
    await vi.advanceTimersByTimeAsync(3200);
    expect(ownMoves()).toEqual([1596, 1632, 1668, 1704, 1740, 1776, 1812, 1848, 1884, 1920].map((x) => [x, 120]));
    expect(own.visible).toBe(false);
  });

  it('a window dragged from the left edge straight to the right one is docked on the right only', async () => {
    await startPage({});
    bridge.emit('window://moved', { x: 800, y: 120 }, label);
    await vi.advanceTimersByTimeAsync(100);
    own.x = 1560;
    bridge.emit('window://moved', { x: 1560, y: 120 }, label);
    await vi.advanceTimersByTimeAsync(250);
    expect(readSlideState(label)).toMatchObject({ isLeft: false, isRight: true });
    expect(readDockedLabels(leftLabelsKey)).toEqual([]);
    expect(readDockedLabels(rightLabelsKey)).toEqual([label]);
  });

  it('keeps what the last move found when the reading of an earlier move answers after it', async () => {
    await startPage({ x: 900 });
    // The screen's size (asked only away from the left edge) comes late on a busy machine.
    bridge.on('get_window_size', () => new Promise((answer) => setTimeout(() => answer([1920, 1080]), 1000)));
    bridge.emit('window://moved', { x: 800, y: 120 }, label);
    await vi.advanceTimersByTimeAsync(300);
    own.x = 0;
    bridge.emit('window://moved', { x: 0, y: 120 }, label);
    await vi.advanceTimersByTimeAsync(2000);
    expect(readSlideState(label)).toMatchObject({ isLeft: true, isRight: false, x: 0 });
    expect(readDockedLabels(leftLabelsKey)).toEqual([label]);
    expect([hider.dockedLeft, hider.dockedRight, hider.lastX]).toEqual([true, false, 0]);
  });

  it('keeps the docking of a maximized or minimized window, and frees a window moved off the edges', async () => {
    await startPage({});
    own.maximized = true;
    bridge.emit('window://moved', { x: 0, y: 0 }, label);
    await vi.advanceTimersByTimeAsync(250);
    own.maximized = false;
    own.width = 0;
    own.height = 0;
    bridge.emit('window://moved', { x: 900, y: 300 }, label);
    await vi.advanceTimersByTimeAsync(250);
    expect(readSlideState(label)).toMatchObject({ isLeft: true, x: 3, y: 120 });
    own.width = 360;
    own.height = 600;
    bridge.emit('window://moved', { x: 900, y: 300 }, label);
    await vi.advanceTimersByTimeAsync(250);
    expect(readSlideState(label)).toEqual({ isLeft: false, isRight: false, x: 900, y: 300, width: 360, height: 600 });
    expect(readDockedLabels(leftLabelsKey)).toEqual([]);
  });

  it('slides nothing while edge hiding is off, while the page has the focus, or while the window is hidden', async () => {
    await startPage({});
    writeLocalState('windowEdgeHideSingle', false);
    loseFocus();
    await vi.advanceTimersByTimeAsync(6000);
    writeLocalState('windowEdgeHideSingle', true);
    // Hidden by the boss key: never slid out, so it shows again where it was.
    await hideAllWindows();
    await vi.advanceTimersByTimeAsync(6000);
    expect(ownMoves()).toEqual([]);
    expect(readSlideState(label)?.sliding).toBeUndefined();
  });

  it('keeps the docking, the state and the lists when the screen size cannot be read, and takes an empty answer for no right edge', async () => {
    await startPage({ x: 1920 - 360 });
    const docked = readSlideState(label);
    bridge.on('get_window_size', () => {
      throw 'no screen';
    });
    own.x = 900;
    bridge.emit('window://moved', { x: 900, y: 120 }, label);
    await vi.advanceTimersByTimeAsync(250);
    expect(readSlideState(label)).toEqual(docked);
    expect(readDockedLabels(rightLabelsKey)).toEqual([label]);
    expect(readDockedLabels(leftLabelsKey)).toEqual([]);
    expect([hider.dockedLeft, hider.dockedRight]).toEqual([false, true]);

    bridge.on('get_window_size', () => []);
    own.x = 1560;
    bridge.emit('window://moved', { x: 1560, y: 120 }, label);
    await vi.advanceTimersByTimeAsync(250);
    expect(readSlideState(label)).toMatchObject({ isLeft: false, isRight: false, x: 1560 });
    expect(readDockedLabels(rightLabelsKey)).toEqual([]);
    expect([hider.dockedLeft, hider.dockedRight]).toEqual([false, false]);
  });

  it('once stopped with its page, neither follows moves nor slides the window out', async () => {
    await startPage({ x: 900 });
    stopWatcher();
    hider.stop();
    revealer.stop();
    bridge.emit('window://moved', { x: 3, y: 120 }, label);
    loseFocus();
    await vi.advanceTimersByTimeAsync(6000);
    expect(ownMoves()).toEqual([]);
    expect(readDockedLabels(leftLabelsKey)).toEqual([]);
  });
});

// A webapp window holds two web views: the toolbar page, which runs these pieces, and the site
// below it. A click into the site takes the focus from the toolbar page's document, not from the
// window.
describe('focus watcher with the focus in the site view', () => {
  it('leaves the window alone while its site view has the focus, and slides it out once the window loses it', async () => {
    await startPage({});
    documentFocused = false;
    await vi.advanceTimersByTimeAsync(6000);
    expect(ownMoves()).toEqual([]);
    own.focused = false;
    await vi.advanceTimersByTimeAsync(3200);
    expect(ownMoves()).toHaveLength(10);
    expect(own.visible).toBe(false);
  });

  it('does not slide out a window whose site view takes the focus back while the slide-out waits', async () => {
    await startPage({});
    loseFocus();
    // The poll two seconds after the start finds the window without the focus.
    await vi.advanceTimersByTimeAsync(1600);
    // Within the slide-out's second, the user clicks into the site.
    own.focused = true;
    await vi.advanceTimersByTimeAsync(6000);
    expect(ownMoves()).toEqual([]);
    expect(own.visible).toBe(true);
  });
});

describe('edge revealer', () => {
  async function slidOut(window: Partial<FakeWindow> = {}, scale = 1) {
    await startPage(window, scale);
    loseFocus();
    await vi.advanceTimersByTimeAsync(3500);
    expect(own.visible).toBe(false);
    windows.moves.length = 0;
  }

  it('brings a slid-out window back at its edge and height once the cursor rests there for half a second', async () => {
    await slidOut();
    // Passing over the edge reveals nothing.
    restCursor(0, 300);
    await vi.advanceTimersByTimeAsync(300);
    restCursor(40, 300);
    await vi.advanceTimersByTimeAsync(600);
    expect(own.visible).toBe(false);
    // Exactly on the window's top line: nothing either.
    restCursor(0, 120);
    await vi.advanceTimersByTimeAsync(600);
    expect(own.visible).toBe(false);
    restCursor(0, 300);
    await vi.advanceTimersByTimeAsync(499);
    expect(own.visible).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(ownMoves()).toEqual([[0, 120]]);
    expect(own).toMatchObject({ visible: true, focused: true, x: 0, y: 120 });
    expect(readSlideState(label)?.sliding).toBe(false);
  });

  it('counts the half second from the last of many moves along the edge', async () => {
    await slidOut();
    // A cursor sliding down the edge for most of a second, then resting.
    for (let step = 0; step < 40; step++) {
      restCursor(0, 200 + step);
      await vi.advanceTimersByTimeAsync(20);
    }
    expect(own.visible).toBe(false);
    await vi.advanceTimersByTimeAsync(479);
    expect(own.visible).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(own).toMatchObject({ visible: true, x: 0, y: 120 });
  });

  it('brings a right-docked window back flush with the right edge on a display at 150 %', async () => {
    windows.screen.width = 2560;
    windows.screen.height = 1440;
    // Physical x 1960, 600 wide: the right side touches the edge.
    await slidOut({ x: 1960, y: 150, width: 600, height: 900 }, 1.5);
    restCursor(2559, 600);
    await vi.advanceTimersByTimeAsync(500);
    expect(own).toMatchObject({ visible: true, x: 1960, y: 150 });
  });

  it('leaves alone a docked window that was hidden without being slid out (its close control)', async () => {
    await startPage({});
    // Docked at the left and closed by its close control (hidden), never slid out.
    own.visible = false;
    restCursor(0, 300);
    await vi.advanceTimersByTimeAsync(600);
    expect(own.visible).toBe(false);
    expect(ownMoves()).toEqual([]);
  });

  it('does not bring back a window the boss key hid, until the boss key shows it again', async () => {
    await slidOut();
    await hideAllWindows();
    restCursor(0, 300);
    await vi.advanceTimersByTimeAsync(600);
    expect(own.visible).toBe(false);
    // Shown where it was left, outside the screen; the edge brings it into sight.
    await showAllWindows();
    expect(own).toMatchObject({ visible: true, x: -354 });
    // It has no focus there, but it is out already: it is not slid any further.
    await vi.advanceTimersByTimeAsync(4000);
    expect(ownMoves()).toEqual([]);
    restCursor(0, 300);
    await vi.advanceTimersByTimeAsync(600);
    expect(own).toMatchObject({ visible: true, x: 0 });
  });

  it('reveals nothing while edge hiding is off, and brings a slid-out window back when it is switched off', async () => {
    await slidOut();
    localStorage.setItem('windowEdgeHideSingle', 'false');
    restCursor(0, 300);
    await vi.advanceTimersByTimeAsync(600);
    expect(own.visible).toBe(false);
    // The switch in the settings sheet: every page hears of it.
    writeLocalState('windowEdgeHideSingle', false);
    await vi.advanceTimersByTimeAsync(10);
    expect(own).toMatchObject({ visible: true, x: 0, y: 120 });
  });

  it('brings a slid-out window back on the screen when the user shows it again after edge hiding went off while it was hidden', async () => {
    await slidOut();
    // The webapp toggle hides it, then edge hiding goes off: it is the user's, so it stays hidden.
    await hideWebappWindows();
    writeLocalState('windowEdgeHideSingle', false);
    await vi.advanceTimersByTimeAsync(10);
    expect(own.visible).toBe(false);
    // The toggle shows it again: no edge can bring it back now, so it comes back by itself.
    await showWebappWindows();
    await vi.advanceTimersByTimeAsync(10);
    expect(own).toMatchObject({ visible: true, x: 0, y: 120 });
    expect(readSlideState(label)?.sliding).toBe(false);
  });

  it.each([
    // [the window's x when it was docked, the command that fails at first, where it comes back]
    [3, 'window:get_all_windows', 0],
    [1920 - 360, 'get_window_size', 1560],
  ])('tries a failed bring-back again until the window is back (docked at x %i, %s failing)', async (x, command, backAt) => {
    await slidOut({ x });
    const answer = command === 'get_window_size' ? () => [1920, 1080] : () => Array.from(windows.windows.keys());
    bridge.on(command, () => {
      throw 'not now';
    });
    writeLocalState('windowEdgeHideSingle', false);
    await vi.advanceTimersByTimeAsync(2500);
    expect(own.visible).toBe(false);
    bridge.on(command, answer);
    await vi.advanceTimersByTimeAsync(1000);
    expect(own).toMatchObject({ visible: true, x: backAt, y: 120 });
  });
});
