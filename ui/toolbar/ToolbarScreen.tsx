// The toolbar page of a webapp window (navigation, opacity, pin and auto-refresh come here).
export function ToolbarScreen() {
  return <div className="toolbar-screen" data-screen="toolbar" />;
}
