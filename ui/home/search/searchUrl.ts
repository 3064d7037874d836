// The address a search opens: the engine's URL with its first "{{search}}" replaced by the typed
// text, encoded as a URL component, so "C++", "a&b" or "#1" reach the engine as typed instead of
// becoming a space, a second parameter or a fragment. An engine URL without the placeholder
// opens unchanged.
export const searchPlaceholder = '{{search}}';

export function searchUrl(engineUrl: string, query: string): string {
  // A replacer function: the query is text, never a replacement pattern such as "$&".
  return engineUrl.replace(searchPlaceholder, () => encodeURIComponent(query));
}
