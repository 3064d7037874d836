// What the address field's text becomes when the user presses Enter: an address that names its
// http or https scheme (in any case) goes as typed, anything else gets "https://" before it. The
// text is neither trimmed nor checked further; the host refuses what does not form a URL.
export function addressToUrl(text: string): string {
  return /^https?:\/\//i.test(text) ? text : `https://${text}`;
}
