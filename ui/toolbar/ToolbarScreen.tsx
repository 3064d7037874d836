// The toolbar page of a webapp window (navigation, opacity, pin and auto-refresh come here).
import { useEdgeHiding } from '../services';

export function ToolbarScreen() {
  useEdgeHiding();
  return <div className="toolbar-screen" data-screen="toolbar" />;
}
