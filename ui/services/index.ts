// The services of the interface's pages: edge hiding (every page, for its own window), and for
// the main page the tray menu, the update checker, the global shortcuts and the automatic
// backup. The home screen starts them in that order; the toolbar page starts edge hiding.
export { useEdgeHiding, startEdgeHiding } from './edgeHiding';
export { isWindowSliding, type SlideState } from './slideState';
export { edgeHideKey } from './edgeHideSetting';
export { useTrayMenu, startTrayMenu } from './trayMenu';
export { useUpdateChecker, type UpdateCheckerOptions } from './updateChecker';
export { useShortcutService, type ShortcutForm, type ShortcutServiceApi, type ShortcutServiceOptions } from './useShortcutService';
export { normalizeShortcut } from './shortcutText';
export { shortcutSlots, type ShortcutSlot, type ShortcutSlotKey } from './shortcutSlots';
export { useAutoBackup } from './useAutoBackup';
export { hideWindowByUser, showWindowByUser } from './windowVisibility';
