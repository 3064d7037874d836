// Starts the page injector for the toolbar's window with the record as it is when the page
// starts: its `allowNewTab` and `jsScript` reach the site's pages from the next opening of the
// window on. A user script that does not parse is never sent.
import { useEffect, useRef } from 'react';
import { logger } from '../app/logger';
import { contentUrl, runInContent } from '../launcher/contentView';
import { startPageInjector } from './pageInjector';
import { pageScript, scriptParses, userScript } from './pageScripts';
import type { ToolbarWindow } from './useToolbarWindow';

export function usePageInjector(toolbar: ToolbarWindow, runLiveOpacity: () => Promise<void>) {
  const liveOpacity = useRef(runLiveOpacity);
  liveOpacity.current = runLiveOpacity;

  useEffect(() => {
    const { contentLabel } = toolbar;
    const record = toolbar.webappRef.current;
    const page = pageScript(record?.allowNewTab);
    let user = userScript(record?.jsScript);
    if (user !== null && !scriptParses(user)) {
      console.error('【初始化拦截事件】异常', new SyntaxError(`the script of ${record?.label ?? contentLabel} does not parse`));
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
