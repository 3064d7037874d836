// The toolbar's signs, 16 pixels, drawn in the current text colour.
import type { ReactNode } from 'react';

function Icon({ children }: { children: ReactNode }) {
  return (
    <svg width="16" height="16" viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth="1.5" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
      {children}
    </svg>
  );
}

export const BackIcon = () => (
  <Icon>
    <path d="M13 8H3M7 4L3 8l4 4" />
  </Icon>
);

export const ForwardIcon = () => (
  <Icon>
    <path d="M3 8h10M9 4l4 4-4 4" />
  </Icon>
);

// A clockwise arrow.
export const ReloadIcon = () => (
  <Icon>
    <path d="M13 8a5 5 0 1 1-1.5-3.6" />
    <path d="M12 1.8v2.8H9.2" />
  </Icon>
);

export const HouseIcon = () => (
  <Icon>
    <path d="M2.5 7.5L8 3l5.5 4.5M4 6.5V13h3v-3.5h2V13h3V6.5" />
  </Icon>
);

// A return arrow: closes the open panel.
export const ReturnIcon = () => (
  <Icon>
    <path d="M6 4L2.5 7.5 6 11M2.5 7.5H10a3.5 3.5 0 0 1 0 7H8" />
  </Icon>
);

export const LinkIcon = () => (
  <Icon>
    <path d="M6.8 9.2a3 3 0 0 0 4.2 0l2-2a3 3 0 0 0-4.2-4.2l-.9.9" />
    <path d="M9.2 6.8a3 3 0 0 0-4.2 0l-2 2a3 3 0 0 0 4.2 4.2l.9-.9" />
  </Icon>
);

// A circular arrow around a dot: auto-refresh.
export const AutoRefreshIcon = () => (
  <Icon>
    <path d="M13.5 8A5.5 5.5 0 1 1 11.9 4.1" />
    <path d="M12.3 1.5v2.9H9.4" />
    <circle cx="8" cy="8" r="1.3" fill="currentColor" stroke="none" />
  </Icon>
);

// Two overlapping circles: opacity.
export const OpacityIcon = () => (
  <Icon>
    <circle cx="6" cy="8" r="4" />
    <circle cx="10" cy="8" r="4" />
  </Icon>
);

export const PinIcon = () => (
  <Icon>
    <path d="M6 2h4M7 2v4L4.5 9h7L9 6V2M8 9v5" />
  </Icon>
);

// The pin struck through: not on top.
export const UnpinIcon = () => (
  <Icon>
    <path d="M6 2h4M7 2v4L4.5 9h7L9 6V2M8 9v5" />
    <path d="M2.5 2.5l11 11" />
  </Icon>
);

export const PlayIcon = () => (
  <Icon>
    <path d="M5 3.5v9l7-4.5z" fill="currentColor" />
  </Icon>
);

export const PauseIcon = () => (
  <Icon>
    <path d="M5.5 3.5v9M10.5 3.5v9" strokeWidth="2" />
  </Icon>
);
