// Whether the edge hider is sliding this page's window in or out right now. The slide moves the
// window step by step; those moves are not places the user chose, so the toolbar's position
// keeper stores none of them. The flag is the page's own (each page slides only its own window)
// and lives in memory: a page loaded anew never starts in the middle of a slide.
let sliding = false;

export function setWindowSliding(value: boolean): void {
  sliding = value;
}

export function isWindowSliding(): boolean {
  return sliding;
}
