// For fixture modules of browser tests (see browserFixture.ts): import this first, so that the
// page's build settings (servers on 127.0.0.1) are in place before any module reads them.
import { buildSettings, type BuildSettings } from '../base/buildSettings';

const given = (window as unknown as { __fixtureSettings?: Partial<BuildSettings> }).__fixtureSettings;
Object.assign(buildSettings, given ?? {});
