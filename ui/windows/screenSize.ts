// The primary screen's size in physical pixels, as the native host reports it.
import { invoke } from '../platform/core';

export interface ScreenSize {
  width: number;
  height: number;
}

// null for an answer without a size (an empty one counts as no right edge).
export async function primaryScreenSize(): Promise<ScreenSize | null> {
  const answer = await invoke<unknown>('get_window_size');
  if (!Array.isArray(answer) || answer.length < 2) return null;
  const [width, height] = answer.map(Number);
  return Number.isFinite(width) && Number.isFinite(height) ? { width, height } : null;
}
