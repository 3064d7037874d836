// Run after the last test of every test file, while its page still exists. React's scheduler
// and the widget kit's motion finish their work in timers of their own; on a busy machine such a
// timer can outlive the file and fire after the page is torn down, where it fails with "window
// is not defined" and turns a passing suite red. Let those timers run first.
import { afterAll } from 'vitest';

afterAll(() => new Promise((resolve) => setTimeout(resolve, 100)));
