// Where the cursor comes to rest: `onRest(x, y)` runs `wait` milliseconds after the last move,
// with that move's position, as a trailing-edge debounce would run it. A fast mouse makes a
// thousand moves a second in every page, so a move only notes its position and time: at most
// one timer waits, and when it fires before the cursor has rested long enough it waits again
// for the rest of the time (about two wake-ups a second while the cursor moves, none while it
// rests).
export class CursorRest {
  private x = 0;
  private y = 0;
  private movedAt = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly onRest: (x: number, y: number) => void,
    private readonly wait: number,
  ) {}

  move(x: number, y: number): void {
    this.x = x;
    this.y = y;
    this.movedAt = performance.now();
    if (this.timer === undefined) this.timer = setTimeout(this.due, this.wait);
  }

  cancel(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
  }

  // One function for the life of the object: no closure per timer.
  private readonly due = (): void => {
    const left = this.movedAt + this.wait - performance.now();
    if (left > 0) {
      this.timer = setTimeout(this.due, left);
      return;
    }
    this.timer = undefined;
    this.onRest(this.x, this.y);
  };
}
