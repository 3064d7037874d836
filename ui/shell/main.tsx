// The page's start. Every own page is served this entry page, and its hash route picks what it
// loads: a webapp window's toolbar page ("/#/toolbar", one per window) only the toolbar, which
// draws no widget kit and needs neither the router nor the translation tables; any other route
// the whole interface. The page-wide styles apply to both. The start marks come first: their
// evaluation is the script's start on the page's timeline.
import '../base/startMarks';
import './global.css';
import { isToolbarRoute } from './pageRoute';

if (isToolbarRoute(window.location.hash)) void import('../toolbar/toolbarMain');
else void import('./homeMain');
