// Short messages at the top of the page (the widget kit's toasts), for what the user's own action
// ran into: a site that does not answer, a window that could not open.
import { message } from 'antd';

export function showErrorToast(text: string): void {
  void message.error(text);
}
