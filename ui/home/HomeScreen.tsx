// The home screen of window "main" (the board, search and settings come here).
import { useAutoBackup, useEdgeHiding, useShortcutService, useTrayMenu, useUpdateChecker } from '../services';

export function HomeScreen() {
  useEdgeHiding();
  useTrayMenu();
  useUpdateChecker({ needInit: true });
  useShortcutService({ defaultInit: true });
  useAutoBackup();
  return <div className="home-screen" data-screen="home" />;
}
