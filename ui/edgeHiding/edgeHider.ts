// The edge hider of one page's own window: it watches the window's moves, records whether the
// window is docked at the left or right screen edge, and slides a docked window out of sight
// when it has lost the focus and edge hiding is on. A window that is not shown (hidden by a
// shortcut or by its close control) is left alone.
import { debounce } from '../base/debounce';
import { logger } from '../base/logger';
import { LogicalPosition, type Window } from '../platform/window';
import { dockedAtLeft, dockedAtRight, slideSteps, type Edge } from './dockRule';
import { edgeHidingOn } from './edgeHideSetting';
import { primaryScreenSize, type ScreenSize } from '../windows/screenSize';
import {
  leftLabelsKey,
  readDockedLabels,
  readSlideState,
  rightLabelsKey,
  writeDockedLabels,
  writeSlideState,
  type SlideState,
} from './slideState';
import { clearHiddenByUser } from '../windows/userHiddenWindows';

export const moveDelay = 250;
export const firstClassificationDelay = 200;
export const slideOutDelay = 1000;
export const slideStepPause = 10;

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export class EdgeHider {
  dockedLeft = false;
  dockedRight = false;
  // Logical pixels.
  lastX = 0;
  lastY = 0;
  width = 0;
  height = 0;
  // Physical pixels, from the last classification away from the left edge.
  screen: ScreenSize | null = null;
  private stopped = false;
  private stopListening: (() => void) | undefined;
  private firstClassification: ReturnType<typeof setTimeout> | undefined;
  // Classifications begun; the latest is the only one that may still record.
  private classifications = 0;

  readonly onWindowMoved = debounce((x: number, y: number) => void this.classify(x, y).catch((error) => logger.error('【窗口移动】', error)), moveDelay);
  readonly slideOut = debounce(() => void this.trySlideOut().catch((error) => logger.error('【窗口移动】', error)), slideOutDelay);

  constructor(
    readonly window: Window,
    // Whether the page's own document has the focus.
    private readonly documentFocused: () => boolean = () => document.hasFocus(),
  ) {}

  get label(): string {
    return this.window.label;
  }

  async start(): Promise<void> {
    const unlisten = await this.window.onMoved((event) => this.onWindowMoved(event.payload.x, event.payload.y));
    if (this.stopped) return unlisten();
    this.stopListening = unlisten;
    const position = await this.window.innerPosition();
    logger.info('【初始化窗口位置】', position);
    if (this.stopped) return;
    this.firstClassification = setTimeout(() => this.onWindowMoved(position.x, position.y), firstClassificationDelay);
  }

  // Records where the window rests now (physical x and y). Each classification waits for the
  // host several times, and one away from the left edge also for the screen's size: on a busy
  // machine an earlier move's classification can still be waiting when a later one has recorded
  // where the window came to rest. Only the latest move's classification goes on after a wait.
  async classify(x: number, y: number): Promise<void> {
    logger.info('【窗口移动】', x, y);
    const turn = ++this.classifications;
    const superseded = () => turn !== this.classifications;
    const scale = await this.window.scaleFactor();
    const size = (await this.window.innerSize()).toLogical(scale);
    if (superseded()) return;
    if (size.width === 0 || size.height === 0) {
      logger.info('【窗口大小】异常', size.width, size.height, this.width, this.height);
      return;
    }
    this.width = size.width;
    this.height = size.height;
    const maximized = await this.window.isMaximized();
    if (superseded()) return;
    if (maximized) {
      logger.info(`【窗口】${this.label} 最大化`);
      return;
    }
    this.lastX = x / scale;
    this.lastY = y / scale;
    if (dockedAtLeft(x)) {
      this.record('left');
      return;
    }
    const screen = await primaryScreenSize();
    if (superseded()) return;
    this.screen = screen;
    if (screen) logger.info('当前显示器大小', screen.width, screen.height);
    if (screen && dockedAtRight(this.lastX, this.width, screen.width / scale)) {
      this.record('right');
      return;
    }
    this.record(null);
  }

  private record(edge: Edge | null): void {
    this.dockedLeft = edge === 'left';
    this.dockedRight = edge === 'right';
    const previous = readSlideState(this.label) ?? {};
    const state: SlideState = {
      isLeft: this.dockedLeft,
      isRight: this.dockedRight,
      x: this.lastX,
      y: this.lastY,
      width: this.width,
      height: this.height,
    };
    // A window found away from the edges is the user's again.
    if (edge && previous.sliding) state.sliding = true;
    const left = readDockedLabels(leftLabelsKey).filter((label) => label !== this.label);
    const right = readDockedLabels(rightLabelsKey).filter((label) => label !== this.label);
    if (edge === 'left') left.push(this.label);
    if (edge === 'right') right.push(this.label);
    if (edge) logger.info('【窗口移动位置】', this.label, this.lastX, this.lastY);
    writeSlideState(this.label, state);
    writeDockedLabels(leftLabelsKey, left);
    writeDockedLabels(rightLabelsKey, right);
  }

  private async trySlideOut(): Promise<void> {
    if (!edgeHidingOn() || this.documentFocused()) return;
    if (!(this.dockedLeft || this.dockedRight)) return;
    // The focus may have come back during the wait: to this page's document (asked above) or to
    // the window's other web view, the site below a toolbar page, which only the window tells.
    if (await this.window.isFocused()) return;
    if (!(await this.window.isVisible())) return;
    const scale = await this.window.scaleFactor();
    const size = (await this.window.innerSize()).toLogical(scale);
    this.width = size.width;
    this.height = size.height;
    const state = readSlideState(this.label) ?? {};
    const distance = Math.abs(state.x ?? 0);
    // A window slid out already stays where the slide left it (shown there by a shortcut, it
    // comes back at its edge): sliding it again would only push it further out.
    const out = state.sliding === true;
    if (this.dockedLeft) {
      logger.info('【窗口移动】absX', distance);
      logger.info('【窗口移动】距离', distance - this.width);
      if (out || distance > this.width) {
        logger.info('【窗口移动】已经移动到左边');
        return;
      }
      await this.slowMove(this.lastX, this.width);
    } else if (this.dockedRight && this.screen) {
      const screenWidth = this.screen.width / scale;
      if (out || distance > screenWidth || this.lastX === screenWidth) {
        logger.info('【窗口移动】已经移动到右边');
        return;
      }
      await this.slowMove(this.lastX, screenWidth);
    }
  }

  // Slides the window in ten steps and hides it. Each step looks at the docking afresh: a
  // classification may run between two steps.
  async slowMove(start: number, target: number): Promise<void> {
    logger.info('slowMove【从】', start);
    logger.info('slowMove【到】', target);
    console.log('slowMove【步长】', Math.abs(start - target) / 10);
    logger.info('slowMove【DPI】', await this.window.scaleFactor());
    // The window was shown, so whatever hid it before is over; from here on its position is
    // the slide's.
    clearHiddenByUser([this.label]);
    writeSlideState(this.label, { ...(readSlideState(this.label) ?? {}), sliding: true });
    const steps = { left: slideSteps(start, target, 'left'), right: slideSteps(start, target, 'right') };
    for (let index = 0; index < steps.left.length; index++) {
      const edge: Edge | null = this.dockedLeft ? 'left' : this.dockedRight ? 'right' : null;
      if (!edge) {
        logger.info('slowMove【没移动】');
        continue;
      }
      const x = steps[edge][index];
      await this.window.setPosition(new LogicalPosition(x, this.lastY));
      logger.info('slowMove【移动位置】', x, this.lastY);
      if (edge === 'left') logger.info('slowMove【移动次数】', index);
      if (index < steps.left.length - 1) await pause(slideStepPause);
      else await this.window.hide();
    }
  }

  stop(): void {
    this.stopped = true;
    clearTimeout(this.firstClassification);
    this.stopListening?.();
    this.onWindowMoved.cancel();
    this.slideOut.cancel();
  }
}
