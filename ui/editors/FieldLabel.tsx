// A form label of the editors: a small icon before the text.
import type { ReactNode } from 'react';

export function FieldLabel({ icon, text }: { icon: ReactNode; text: string }) {
  return (
    <span className="quenda-field-label" style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
      <span aria-hidden style={{ display: 'inline-flex' }}>
        {icon}
      </span>
      <span>{text}</span>
    </span>
  );
}
