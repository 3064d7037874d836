// The scripts that the toolbar runs inside the site's page (through `run_eval`), and their
// filling. The site is foreign code: every helper lives inside one function scope, so nothing
// here replaces a global of the site's own (sites often have a `bindEvent`), and what the page
// script leaves behind is one namespaced flag. The user's own script is a separate evaluation,
// so a script that throws or does not parse leaves the page script in force.

// The page's flag: set once the page script has acted in this document (a new document starts
// without it); its `userScriptRan` marks the user's script as run.
export const pageFlag = '__quendaPageScript';

// Full opacity on a solid page background (dark under a dark colour scheme).
export const opaqueStyleScript = `(function () {
  function setHtmlStyle() {
    var root = document.documentElement;
    if (!root || !root.style) return;
    var dark = !!(window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches);
    root.style.background = dark ? '#292a2d' : '#fff';
    root.style.opacity = '1';
  }
  setHtmlStyle();
})();`;

// Partial opacity: the page's own backgrounds turn transparent, so the desktop shows through.
export const opacityScriptTemplate = `(function () {
  function setHtmlStyle() {
    var root = document.documentElement;
    if (!root || !root.style) return;
    root.style.background = 'transparent';
    if (document.body) document.body.style.background = 'transparent';
    root.style.opacity = '{{{opacity}}}';
  }
  setHtmlStyle();
})();`;

// Links and window-open calls that ask for a new window stay in this web view; the page gets a
// plain background that does not bounce, and the browser's own scroll restoration.
export const pageScriptTemplate = `(function () {
  var flagName = '${pageFlag}';
  if (window[flagName]) return;

  function injectGlobalVar() {
    Object.defineProperty(window, flagName, { value: { userScriptRan: false }, configurable: true });
  }

  function interceptClickEvent(event) {
    var element = event.target || event.srcElement;
    console.log('【拦截事件】', element);
    for (var depth = 0; element && depth < 100; depth++) {
      if (element.tagName === 'A') {
        var href = element.getAttribute('href');
        var target = element.getAttribute('target');
        if (target === '_blank' && href) {
          event.stopPropagation();
          event.preventDefault();
          window.location.href = href;
        }
        return;
      }
      element = element.parentElement;
    }
  }

  function bindEvent() {
    if (document.addEventListener) document.addEventListener('click', interceptClickEvent, true);
    else if (document.attachEvent) document.attachEvent('onclick', interceptClickEvent);
  }

  function injectWindowOpen() {
    var previousOpen = window.open;
    window.open = function (url, target, features, replace) {
      if (target === '_self') return previousOpen.apply(window, arguments);
      return previousOpen.call(window, url, '_self', features, replace);
    };
  }

  function injectStyle() {
    var style = document.createElement('style');
    style.textContent = ':root { overscroll-behavior: none; background: #fff; }\\n' +
      '@media (prefers-color-scheme: dark) { :root { background: #292a2d; } }';
    var root = document.documentElement;
    if (document.head) document.head.appendChild(style);
    else if (root.insertBefore) root.insertBefore(style, root.firstChild);
    else root.appendChild(style);
  }

  function injectHistoryScroll() {
    if ('scrollRestoration' in history) history.scrollRestoration = 'auto';
    console.log('【注入history scroll】', history.scrollRestoration);
  }

  try {
    injectGlobalVar();
    injectWindowOpen();
    injectStyle();
    injectHistoryScroll();
    {{{allowNewTab}}}
  } catch (error) {
    console.error('【初始化拦截事件】异常', error);
  }
  console.log('【初始化拦截事件】注册完成');
})();`;

// The user's script, at the page's top level (its declarations become the page's globals, as a
// script of the page's own would), once per document and only after the page script has acted.
export const userScriptTemplate = `if (window.${pageFlag} && !window.${pageFlag}.userScriptRan) {
  window.${pageFlag}.userScriptRan = true;
  try {
{{{JSscript}}}
  } catch (error) {
    console.error('【初始化拦截事件】异常', error);
  }
}`;

// Replaces the first occurrence of the placeholder by the text, taken literally ("$&" and the
// like stay as they are).
function fill(template: string, placeholder: string, text: string): string {
  return template.replace(placeholder, () => text);
}

export function opacityScript(opacity: number): string {
  return fill(opacityScriptTemplate, '{{{opacity}}}', String(opacity));
}

// The page script of a window; links to new windows are kept in it unless the webapp allows
// new tabs (a window without a record keeps them).
export function pageScript(allowNewTab: boolean | undefined): string {
  return fill(pageScriptTemplate, '{{{allowNewTab}}}', allowNewTab ? '' : 'bindEvent();');
}

// The evaluation that runs the user's script; none for an empty script.
export function userScript(jsScript: string | undefined): string | null {
  if (!jsScript || jsScript.trim() === '') return null;
  return fill(userScriptTemplate, '{{{JSscript}}}', jsScript);
}

// Parses a text the way a site's page takes a classic script and runs none of it: the text is
// compiled behind a `throw` by a direct eval, which parses it as a script (a top-level `return`
// or `await` is refused, unlike in a function body). The eval sits in an arrow function made at
// the top level of sloppy global code, so the text's declarations stay inside that arrow and
// `new.target` is refused as at a page's top level.
const compileAsScript = globalThis.eval('(source) => eval("throw 0;\\n" + source)') as (source: string) => void;

// Why the script would not parse in the site's page, or null when it parses. One that does not
// is never sent, so it cannot fail again on every poll.
export function scriptSyntaxError(source: string): SyntaxError | null {
  try {
    compileAsScript(source);
  } catch (error) {
    if (error === 0) return null;
    if (error instanceof SyntaxError) return error;
    return new SyntaxError(String(error));
  }
  return null;
}
