// The tools at the right of a group header, shown while the pointer is over the header: move
// down, move up, open every webapp of the group, and the row mode menu.
import { GroupOutlined, VerticalAlignBottomOutlined, VerticalAlignTopOutlined } from '@ant-design/icons';
import type { RowMode } from '../../theme/rowLimits';
import { RowModeMenu } from './RowModeMenu';

export interface GroupTools {
  moveGroup(groupIndex: number, direction: -1 | 1): void;
  batchOpen(groupId: string): void;
  setRowMode(groupId: string, mode: RowMode): void;
}

interface GroupHeaderToolsProps {
  groupId: string;
  groupIndex: number;
  groupCount: number;
  rowMode: RowMode;
  tools: GroupTools;
}

export function GroupHeaderTools({ groupId, groupIndex, groupCount, rowMode, tools }: GroupHeaderToolsProps) {
  return (
    <span className="group-header-tools">
      {groupIndex < groupCount - 1 && (
        <VerticalAlignBottomOutlined className="group-tool" data-tool="down" onClick={() => tools.moveGroup(groupIndex, 1)} />
      )}
      {groupIndex > 1 && <VerticalAlignTopOutlined className="group-tool" data-tool="up" onClick={() => tools.moveGroup(groupIndex, -1)} />}
      <GroupOutlined className="group-tool" data-tool="batch" onClick={() => tools.batchOpen(groupId)} />
      <RowModeMenu rowMode={rowMode} choose={(mode) => tools.setRowMode(groupId, mode)} />
    </span>
  );
}
