// The signs on the window controls, drawn in the current text colour.
const common = { fill: 'none', stroke: 'currentColor', strokeLinecap: 'round', strokeLinejoin: 'round' } as const;

export function MinimizeIcon({ size = 14 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden="true">
      <path d="M3 8h10" {...common} strokeWidth={1.4} />
    </svg>
  );
}

// A window frame with a thick top edge.
export function MaximizeIcon({ size = 14 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden="true">
      <rect x="3" y="3" width="10" height="10" rx="1" {...common} strokeWidth={1.3} />
      <path d="M3 4.2h10" {...common} strokeWidth={2.4} />
    </svg>
  );
}

export function CloseIcon({ size = 14 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden="true">
      <path d="M4 4l8 8M12 4l-8 8" {...common} strokeWidth={1.4} />
    </svg>
  );
}

// Two arrows pointing apart, the maximize sign of the round controls.
export function ExpandIcon({ size = 14 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden="true">
      <path d="M9.5 3H13v3.5M13 3L9 7M6.5 13H3V9.5M3 13l4-4" {...common} strokeWidth={1.6} />
    </svg>
  );
}
