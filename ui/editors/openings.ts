// The openings of a dialog. Each opening gets a token of its own; an answer that was asked for
// during one opening (a page title, a site icon) carries that token and is dropped when the
// dialog has been closed or opened anew since.
export class Openings {
  private token = 0;
  private shown = false;

  // A new opening; its token.
  begin(): number {
    this.token += 1;
    this.shown = true;
    return this.token;
  }

  end(): void {
    this.token += 1;
    this.shown = false;
  }

  // The token of the opening now shown (meaningful only while shown).
  current(): number {
    return this.token;
  }

  isCurrent(token: number): boolean {
    return this.shown && token === this.token;
  }
}

// A fetched page title replaces the name only while the user has not typed one: the name is
// empty, or still the title that an earlier fetch of this opening put there.
export function mayFillTitle(name: string | undefined, lastFilled: string | null): boolean {
  const current = name ?? '';
  return current === '' || (lastFilled !== null && current === lastFilled);
}
