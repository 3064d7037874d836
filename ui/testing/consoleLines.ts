// For the interface's tests: the console silenced for a test, and what the code under test
// wrote there kept in order. vi.restoreAllMocks() gives the console back.
import { vi } from 'vitest';

export interface ConsoleLine {
  level: string;
  values: unknown[];
}

export function captureConsole(): ConsoleLine[] {
  const lines: ConsoleLine[] = [];
  for (const level of ['info', 'warn', 'log', 'error'] as const) {
    vi.spyOn(console, level).mockImplementation((...values: unknown[]) => void lines.push({ level, values }));
  }
  return lines;
}
