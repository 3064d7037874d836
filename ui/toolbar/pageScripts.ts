// The scripts that the toolbar runs inside the site's page (through `run_eval`), and their
// filling. The site is foreign code: every helper lives inside one function scope, so nothing
// here replaces a global of the site's own (sites often have a `bindEvent`), and what the
// scripts leave behind is two namespaced globals (the page script's flag, the style scripts'
// record of what they set). The user's own script is a separate evaluation, so a script that
// throws leaves the page script in force, and one that would not parse is not sent at all.

// The page's flag: set once the page script has acted in this document (a new document starts
// without it); its `userScriptRan` marks the user's script as run.
export const pageFlag = '__quendaPageScript';

// The scripts go to the site's page four times a second. Written in ASCII they travel as one byte
// a character all the way (the toolbar's message to the host, the host's hand-over to the site's
// web process); a single character beyond Latin-1 makes the whole text two bytes a character,
// which puts the page script over the size that WebKit sends inside a message, so that each
// send would make, map and unmap a shared-memory buffer on its way. Our own scripts have
// text beyond ASCII only inside string literals, where an escape means the same character.
function asciiOnly(script: string): string {
  return script.replace(/[^\x00-\x7f]/g, (character) => '\\u' + character.charCodeAt(0).toString(16).padStart(4, '0'));
}

// What both style scripts share. They set inline styles on the site's root element and body,
// which the site may style inline too: each value they set is kept per element (in a WeakMap
// under one namespaced global) with the site's own value from before, so going back puts the
// site's value back exactly, and a value the site has set since is left as it is.
const styleKeeping = `var root = document.documentElement;
  if (!root || !root.style) return;
  var keptName = '__quendaStyle';
  var kept = window[keptName];
  if (!kept) {
    kept = new WeakMap();
    Object.defineProperty(window, keptName, { value: kept, configurable: true });
  }

  function inline(element, property) {
    return { value: element.style.getPropertyValue(property), priority: element.style.getPropertyPriority(property) };
  }

  function setOwn(element, property, value, priority) {
    var entries = kept.get(element);
    if (!entries) kept.set(element, (entries = {}));
    var now = inline(element, property);
    var entry = entries[property];
    if (!entry || entry.set.value !== now.value || entry.set.priority !== now.priority) entry = entries[property] = { site: now };
    element.style.setProperty(property, value, priority);
    entry.set = inline(element, property);
  }

  function restoreOwn(element, property) {
    var entries = kept.get(element);
    var entry = entries && entries[property];
    if (!entry) return;
    delete entries[property];
    var now = inline(element, property);
    if (now.value !== entry.set.value || now.priority !== entry.set.priority) return;
    if (entry.site.value === '') element.style.removeProperty(property);
    else element.style.setProperty(property, entry.site.value, entry.site.priority);
  }

  var backgrounds = ['background-color', 'background-image'];
  function restoreBackgrounds() {
    for (var i = 0; i < backgrounds.length; i++) {
      restoreOwn(root, backgrounds[i]);
      if (document.body) restoreOwn(document.body, backgrounds[i]);
    }
  }

  // A background of the element's own, from the site's style sheets or inline styles.
  function paintsBackground(element) {
    var computed = getComputedStyle(element);
    var colour = computed.backgroundColor;
    return computed.backgroundImage !== 'none' || (colour !== 'transparent' && colour !== 'rgba(0, 0, 0, 0)');
  }`;

// Full opacity: the site as a browser shows it. The web view itself is transparent, so a site
// without any background of its own gets a solid one (dark under a dark colour scheme); one
// that paints its background on the root element or on the body keeps it, as the body's
// background fills the window only while the root element has none. Asked again on every
// poll, as a site's style sheets may come later.
export const opaqueStyleScript = `(function () {
  ${styleKeeping}

  function setHtmlStyle() {
    restoreBackgrounds();
    if (!paintsBackground(root) && !(document.body && paintsBackground(document.body))) {
      var dark = !!(window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches);
      setOwn(root, 'background-color', dark ? '#292a2d' : '#fff', '');
    }
    root.style.opacity = '1';
  }
  setHtmlStyle();
})();`;

// Partial opacity: the page's own backgrounds turn transparent, so the desktop shows through.
export const opacityScriptTemplate = `(function () {
  ${styleKeeping}

  function setHtmlStyle() {
    for (var i = 0; i < backgrounds.length; i++) {
      var none = backgrounds[i] === 'background-image' ? 'none' : 'transparent';
      setOwn(root, backgrounds[i], none, 'important');
      if (document.body) setOwn(document.body, backgrounds[i], none, 'important');
    }
    root.style.opacity = '{{{opacity}}}';
  }
  setHtmlStyle();
})();`;

// Links and window-open calls that ask for a new window stay in this web view; the page does not
// bounce at its ends and gets the browser's own scroll restoration. Its background is the style
// scripts' concern.
export const pageScriptTemplate = asciiOnly(`(function () {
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
    style.textContent = ':root { overscroll-behavior: none; }';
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
})();`);

// The user's script, at the page's top level (its declarations become the page's globals, as a
// script of the page's own would), once per document and only after the page script has acted.
export const userScriptTemplate = asciiOnly(`if (window.${pageFlag} && !window.${pageFlag}.userScriptRan) {
  window.${pageFlag}.userScriptRan = true;
  try {
{{{JSscript}}}
  } catch (error) {
    console.error('【初始化拦截事件】异常', error);
  }
}`);

// Replaces the first occurrence of the placeholder by the text, taken literally ("$&" and the
// like stay as they are).
function fill(template: string, placeholder: string, text: string): string {
  return template.replace(placeholder, () => text);
}

// The script of the last opacity, kept: the page injector sends it on every poll.
let lastOpacityScript: { opacity: number; script: string } | undefined;

export function opacityScript(opacity: number): string {
  if (lastOpacityScript?.opacity !== opacity)
    lastOpacityScript = { opacity, script: fill(opacityScriptTemplate, '{{{opacity}}}', String(opacity)) };
  return lastOpacityScript.script;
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
