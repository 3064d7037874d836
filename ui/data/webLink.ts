// Links that the board accepts: absolute http and https addresses with a host. Any other scheme
// (javascript:, file:, data:, ...) could run code or reach local files once it is loaded in a
// web view or handed to the system browser, so it is refused wherever a link comes in.
export function isWebLink(text: unknown): text is string {
  if (typeof text !== 'string') return false;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return false;
  }
  return (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname !== '';
}
