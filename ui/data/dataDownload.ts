// The limits of every download of a data file (the catalogue, the version file, the FAQ file).
// The files are tens of kilobytes (the catalogue, the largest, about 40 KB): 4 MiB is a hundred
// times that, and 20 seconds bring even the catalogue over a 64 kbit/s line with time to spare.
// A server that stalls, trickles or sends a body that unpacks beyond the cap fails the download
// with the reason, and the built-in copy is shown as for any failed download. Tests lower them.
import type { PluginRequestInit } from '../platform/http';

export const dataFileLimits = { timeoutMs: 20_000, maxBytes: 4 * 1024 * 1024 };

// The request options of a data file's download through the HTTP plug-in.
export function dataFileRequest(): PluginRequestInit {
  return { timeoutMs: dataFileLimits.timeoutMs, maxBodyBytes: dataFileLimits.maxBytes };
}
