// Starts the page injector for the toolbar's window with the record as it is when the page
// starts: its `allowNewTab` and `jsScript` reach the site's pages from the next opening of the
// window on. A user script that would not parse in the site's page is never sent.
import { useEffect, useRef } from 'react';
import { logger } from '../base/logger';
import { contentUrl, runInContent } from '../launcher/contentView';
import { startPageInjector } from './pageInjector';
import { pageScript, scriptSyntaxError, userScript } from './pageScripts';
import type { ToolbarWindow } from './useToolbarWindow';

export function usePageInjector(toolbar: ToolbarWindow, runLiveOpacity: () => Promise<void>) {
  const liveOpacity = useRef(runLiveOpacity);
  liveOpacity.current = runLiveOpacity;

  useEffect(() => {
    const { contentLabel } = toolbar;
    const record = toolbar.webappRef.current;
    const page = pageScript(record?.allowNewTab);
    let user = userScript(record?.jsScript);
    // Checked as exactly the text the site would get: the site goes on with the page script
    // alone, and the reason is told once for the window.
    const refused = user === null ? null : scriptSyntaxError(user);
    if (refused) {
      console.error('【初始化拦截事件】异常', new SyntaxError(`the script of ${record?.label ?? contentLabel} does not parse: ${refused.message}`));
      user = null;
    }
    return startPageInjector({
      contentUrl: () => contentUrl(contentLabel),
      runLiveOpacity: () => liveOpacity.current(),
      inject: async () => {
        await runInContent(contentLabel, page);
        if (user !== null) await runInContent(contentLabel, user);
      },
      onFailure: (error) => logger.warn('【页面注入】', error),
    });
    // Once per page.
  }, []);
}
