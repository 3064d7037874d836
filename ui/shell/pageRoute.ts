// Which screen a page's hash route asks for, read the way the route table's hash router reads it:
// the text after "#" up to any "?" or further "#", with a leading "/" added when missing,
// letters in any case and trailing slashes ignored. The entry uses it to load only the toolbar
// for a toolbar page; every other route goes to the route table.
const toolbarPath = '/toolbar';

export function isToolbarRoute(hash: string): boolean {
  let path = hash.startsWith('#') ? hash.slice(1) : hash;
  path = path.split(/[?#]/, 1)[0];
  if (!path.startsWith('/')) path = `/${path}`;
  return path.replace(/\/+$/, '').toLowerCase() === toolbarPath;
}
