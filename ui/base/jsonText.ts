// JSON texts that reach the page from outside (downloads, the answers of servers) are read here.
// The native host refuses arrays and objects nested deeper than 512 levels in everything it
// takes, and so does the interface: a value that deep cannot be sent over the bridge, stored or
// shown, and nothing the servers publish comes near it.
export const maxJsonDepth = 512;

function tooDeep(value: unknown): boolean {
  // Walked without recursion, so the walk itself cannot run out of stack.
  const pending: Array<[unknown, number]> = [[value, 0]];
  while (pending.length > 0) {
    const [current, depth] = pending.pop()!;
    if (current === null || typeof current !== 'object') continue;
    if (depth + 1 > maxJsonDepth) return true;
    for (const child of Object.values(current)) pending.push([child, depth + 1]);
  }
  return false;
}

// The value of a JSON text; throws a SyntaxError when the text is not JSON or nests too deeply.
export function parseJsonText(text: string): unknown {
  const value: unknown = JSON.parse(text);
  if (tooDeep(value)) throw new SyntaxError(`JSON text nested deeper than ${maxJsonDepth} levels`);
  return value;
}
