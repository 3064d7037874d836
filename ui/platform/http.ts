// The HTTP plug-in: requests made by the platform instead of the web view, so the page's own
// cross-origin rules do not apply. Only http and https URLs are admitted (the HTTP scope).
// Redirects are followed; an AbortSignal cancels the request. Every request has a deadline and
// a cap on its decoded body in the plug-in; a caller may set both lower (`timeoutMs`,
// `maxBodyBytes`), and its deadline then also holds in the page.
//
// Wire format: http:fetch {method, url, headers: [[name, value]], body: base64 | null,
// timeout?: ms, maxBodySize?: bytes} -> rid;
// http:fetch_send {rid} -> {status, statusText, headers, url, rid}; http:fetch_read_body {rid}
// -> base64 of the whole body; http:fetch_cancel {rid}.
import { base64ToBytes, bytesToBase64 } from './bytes';
import { invoke } from './core';

interface ResponseHead {
  status: number;
  statusText: string;
  headers: [string, string][];
  url: string;
  rid: number;
}

// Statuses whose response has no body, as the Response constructor insists.
const nullBodyStatuses = new Set([101, 103, 204, 205, 304]);

function abortError(signal: AbortSignal | null | undefined): unknown {
  if (signal && signal.reason !== undefined) return signal.reason;
  return new DOMException('The operation was aborted.', 'AbortError');
}

function toResponse(head: ResponseHead, body: Uint8Array): Response {
  // The constructor takes statuses 200 to 599 only; others are set on the object afterwards.
  const inRange = head.status >= 200 && head.status <= 599;
  const response = new Response(nullBodyStatuses.has(head.status) || body.length === 0 ? null : (body as BodyInit), {
    status: inRange ? head.status : 200,
    statusText: head.statusText,
    headers: head.headers,
  });
  Object.defineProperty(response, 'url', { value: head.url });
  if (!inRange) Object.defineProperty(response, 'status', { value: head.status });
  if (!inRange) Object.defineProperty(response, 'ok', { value: false });
  return response;
}

export interface PluginRequestInit extends RequestInit {
  // Deadline of the whole exchange, from the request to the body's last byte.
  timeoutMs?: number;
  // Cap on the body as the page gets it (after the plug-in has undone any compression).
  maxBodyBytes?: number;
}

// Like the page's fetch: the request is read the way the page's Request reads it (method
// normalised, a content type for a text body, a body only for methods that take one), then
// sent by the platform. Resolves once the whole body has arrived; rejects with the plug-in's
// text when the request cannot be made or fails, and with the signal's reason when aborted.
export async function fetch(input: string | URL | Request, init?: PluginRequestInit): Promise<Response> {
  const signal = init?.signal ?? (input instanceof Request ? input.signal : undefined);
  if (signal?.aborted) throw abortError(signal);

  const request = new Request(input, init);
  const bytes = new Uint8Array(await request.arrayBuffer());
  const headers: [string, string][] = [];
  request.headers.forEach((value, name) => headers.push([name, value]));

  const rid = await invoke<number>('http:fetch', {
    method: request.method,
    url: request.url,
    headers,
    body: bytes.length === 0 ? null : bytesToBase64(bytes),
    ...(init?.timeoutMs !== undefined ? { timeout: init.timeoutMs } : {}),
    ...(init?.maxBodyBytes !== undefined ? { maxBodySize: init.maxBodyBytes } : {}),
  });

  let aborted = false;
  const cancel = () => void invoke('http:fetch_cancel', { rid }).catch(() => undefined);
  const onAbort = () => {
    aborted = true;
    cancel();
  };
  // The page keeps the deadline too: whatever becomes of the plug-in's answers, the caller
  // hears at the deadline.
  let timer: ReturnType<typeof setTimeout> | undefined;
  const deadline = new Promise<never>((_, reject) => {
    if (init?.timeoutMs === undefined) return;
    timer = setTimeout(() => {
      cancel();
      reject(new Error(`no complete answer from ${request.url} within ${init.timeoutMs} ms`));
    }, init.timeoutMs);
  });
  signal?.addEventListener('abort', onAbort);
  try {
    if (signal?.aborted) onAbort();
    const exchange = (async () => {
      const head = await invoke<ResponseHead>('http:fetch_send', { rid });
      const body = base64ToBytes(await invoke<string>('http:fetch_read_body', { rid }));
      return toResponse(head, body);
    })();
    // A late failure of the exchange, after the deadline has answered, is nobody's business.
    exchange.catch(() => undefined);
    return await Promise.race([exchange, deadline]);
  } catch (error) {
    if (aborted) throw abortError(signal);
    throw error;
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener('abort', onAbort);
  }
}
