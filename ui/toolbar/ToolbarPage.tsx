// The root of a toolbar page started by its own entry: the toolbar screen with the page's theme
// attribute, and none of the route table, translation instance or widget kit of window "main".
// It renders once per page and says so, as the application component of window "main" does.
import { memo } from 'react';
import { logger } from '../base/logger';
import { useThemeModeAttribute } from '../theme/useThemeModeAttribute';
import { ToolbarScreen } from './ToolbarScreen';

export const ToolbarPage = memo(function ToolbarPage() {
  logger.info('【App】start...');
  useThemeModeAttribute();
  return <ToolbarScreen />;
});
