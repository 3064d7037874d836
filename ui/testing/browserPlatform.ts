// The platform of the program for a page shown in a plain browser: the page library's fake bridge
// with the test platform (the store, HTTP through the page's fetch) and the host's windows, the
// page being window "main"'s. What the page asked for is kept in `window.quendaTest`.
import { installFakePlatform, type FakePlatform } from './fakePlatform';
import { installFakeWindows, type FakeWindows } from './fakeWindows';

declare global {
  interface Window {
    quendaTest?: FakePlatform & FakeWindows;
  }
}

const platform = installFakePlatform();
const windows = installFakeWindows(platform.bridge);
windows.add('main', { width: 626, height: 720, visible: true, focused: true });
windows.showPageIn('main');
// The system browser is not opened from a test: the call is only kept.
platform.bridge.on('shell:open', () => null);

window.quendaTest = { ...platform, ...windows };
