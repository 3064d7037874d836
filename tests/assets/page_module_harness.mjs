// Runs one plug-in page module twice in a fresh global: without the bridge object, and with a
// bridge that records its calls; then calls every function the module attached. Prints JSON:
// {"without": [global names], "attached": [property names], "calls": [[command, args], ...]}
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const source = readFileSync(process.argv[2], 'utf8');

const bare = { window: {} };
bare.window.window = bare.window;
vm.runInNewContext(source, bare.window);
const without = Object.keys(bare.window).filter((name) => name !== 'window');

const calls = [];
const page = {};
page.window = page;
page.__QUENDA__ = {
  invoke(command, args) {
    calls.push([command, args]);
    return Promise.resolve(null);
  },
};
vm.runInNewContext(source, page);
const attached = Object.keys(page.__QUENDA__).filter((name) => name !== 'invoke');
for (const name of attached) {
  const api = page.__QUENDA__[name];
  for (const fn of Object.keys(api)) {
    api[fn]({ probe: fn });
    api[fn]();
  }
}
process.stdout.write(JSON.stringify({ without, attached, calls }));
