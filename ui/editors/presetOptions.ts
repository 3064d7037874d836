// The window launcher's size and user-agent presets as the editor's select options, in table
// order: a size shows its name and, when it has both, " (" width "x" height ")".
import { deviceSizePresets, findUserAgentPreset, userAgentPresets } from '../data/presets';
import type { SelectOption } from './BasicFields';

export function sizeOptions(): SelectOption[] {
  return deviceSizePresets().map((preset) => ({
    value: preset.key,
    label: preset.width && preset.height ? `${preset.name} (${preset.width}x${preset.height})` : preset.name,
  }));
}

export function userAgentOptions(): SelectOption[] {
  return userAgentPresets().map((preset) => ({ value: preset.key, label: preset.name }));
}

// The user-agent text of a preset; the empty text for the custom preset or an unknown key.
export function presetUserAgent(key: string): string {
  return findUserAgentPreset(key)?.value ?? '';
}
