// The window chrome that the home screen and the webapp toolbar draw for their own windows.
export { WindowControls } from './WindowControls';
export { DragStrip } from './DragStrip';
export { useDragStrip } from './useDragStrip';
export { useDragRegionMarker } from './useDragRegionMarker';
export { useOwnWindowFocus } from './useOwnWindowFocus';
export { closeOwnWindow, minimizeOwnWindow, toggleMaximizeOwnWindow, maximizeOrRestoreOwnWindow } from './windowActions';
