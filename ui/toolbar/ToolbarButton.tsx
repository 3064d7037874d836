// A small borderless button of the toolbar; presses on it do not reach the drag strip below.
import type { ReactNode } from 'react';

export interface ToolbarButtonProps {
  label: string;
  onClick(): unknown;
  children: ReactNode;
  active?: boolean;
  className?: string;
}

export function ToolbarButton({ label, onClick, children, active, className }: ToolbarButtonProps) {
  return (
    <button
      type="button"
      className={`toolbar-button${active ? ' active' : ''}${className ? ` ${className}` : ''}`}
      aria-label={label}
      onClick={() => {
        Promise.resolve()
          .then(onClick)
          .catch((error: unknown) => console.error(label, error));
      }}
    >
      {children}
    </button>
  );
}
