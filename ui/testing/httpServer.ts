/// <reference types="node" />
// A real HTTP server on 127.0.0.1 for the interface's tests: each test says how each path is
// answered, and sees every request that arrived.
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface ReceivedRequest {
  method: string;
  path: string;
  headers: IncomingMessage['headers'];
  body: string;
}

export type Route = (request: ReceivedRequest, response: ServerResponse) => void;

export interface TestServer {
  origin: string;
  received: ReceivedRequest[];
  // Answers a path (method and query ignored); unknown paths get 404.
  route(path: string, answer: Route): void;
  // Answers every path that has no route of its own (instead of the 404).
  otherwise(answer: Route): void;
  close(): Promise<void>;
}

export function reply(status: number, body = '', type = 'application/json'): Route {
  return (_request, response) => {
    response.writeHead(status, { 'content-type': type, 'access-control-allow-origin': '*' });
    response.end(body);
  };
}

export async function startTestServer(): Promise<TestServer> {
  const routes = new Map<string, Route>();
  let fallback: Route = reply(404, '<html><body>Not Found</body></html>', 'text/html');
  const received: ReceivedRequest[] = [];
  const server = createServer((request, response) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', () => {
      const path = new URL(request.url ?? '/', 'http://127.0.0.1').pathname;
      const entry = { method: request.method ?? '', path, headers: request.headers, body: Buffer.concat(chunks).toString('utf8') };
      received.push(entry);
      (routes.get(path) ?? fallback)(entry, response);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    received,
    route: (path, answer) => void routes.set(path, answer),
    otherwise: (answer) => {
      fallback = answer;
    },
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

// An origin where nothing listens: a port that was just free.
export async function closedOrigin(): Promise<string> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  await new Promise<void>((resolve) => server.close(() => resolve()));
  return `http://127.0.0.1:${port}`;
}

// One server for the enclosing test file or block, started once; what it received is forgotten
// before every test.
export function useTestServer(): TestServer {
  let server: TestServer | undefined;
  beforeAll(async () => {
    server = await startTestServer();
  });
  afterAll(async () => {
    await server?.close();
  });
  beforeEach(() => {
    if (server) server.received.length = 0;
  });
  const started = (): TestServer => {
    if (!server) throw new Error('the test server has not started');
    return server;
  };
  return {
    get origin() {
      return started().origin;
    },
    get received() {
      return started().received;
    },
    route: (path, answer) => started().route(path, answer),
    otherwise: (answer) => started().otherwise(answer),
    close: () => started().close(),
  };
}

// The API server and the fallback server of the interface's server choice, started once for the
// enclosing test file or block; what each received is forgotten before every test.
export interface ServerPair {
  api: TestServer;
  fallback: TestServer;
}

export function useServerPair(): ServerPair {
  return { api: useTestServer(), fallback: useTestServer() };
}
