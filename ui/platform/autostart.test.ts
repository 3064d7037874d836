import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { disable, enable, isEnabled } from './autostart';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
});
afterEach(() => fake.remove());

describe('autostart', () => {
  it('switches the registration and reads it back', async () => {
    let registered = false;
    fake.on('autostart:enable', () => void (registered = true));
    fake.on('autostart:disable', () => void (registered = false));
    fake.on('autostart:is_enabled', () => registered);
    expect(await isEnabled()).toBe(false);
    await enable();
    expect(await isEnabled()).toBe(true);
    await disable();
    expect(await isEnabled()).toBe(false);
  });
});
