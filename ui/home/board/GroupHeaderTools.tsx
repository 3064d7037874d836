// The tools at the right of a group header, shown while the pointer is over the header: move
// down, move up, open every webapp of the group, and the row mode menu.
import { GroupOutlined, MenuFoldOutlined, VerticalAlignBottomOutlined, VerticalAlignTopOutlined } from '@ant-design/icons';
import { Dropdown, type MenuProps } from 'antd';
import { useTranslation } from 'react-i18next';
import { rowModes, type RowMode } from '../../theme/rowLimits';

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

const rowModeText: Record<RowMode, string> = { O: 'collapseRow', T: 'collapseTwoRow', M: 'showAllRow' };

export function GroupHeaderTools({ groupId, groupIndex, groupCount, rowMode, tools }: GroupHeaderToolsProps) {
  const { t } = useTranslation();
  const items: MenuProps['items'] = rowModes.map((mode) => ({
    key: mode,
    label: <span className={mode === rowMode ? 'row-mode-current' : undefined}>{t(rowModeText[mode])}</span>,
  }));
  return (
    <span className="group-header-tools">
      {groupIndex < groupCount - 1 && (
        <VerticalAlignBottomOutlined className="group-tool" data-tool="down" onClick={() => tools.moveGroup(groupIndex, 1)} />
      )}
      {groupIndex > 1 && <VerticalAlignTopOutlined className="group-tool" data-tool="up" onClick={() => tools.moveGroup(groupIndex, -1)} />}
      <GroupOutlined className="group-tool" data-tool="batch" onClick={() => tools.batchOpen(groupId)} />
      <Dropdown
        trigger={['click']}
        placement="bottomRight"
        menu={{ items, onClick: ({ key }) => tools.setRowMode(groupId, key as RowMode) }}
      >
        <MenuFoldOutlined className={`group-tool${rowMode !== 'M' ? ' active' : ''}`} data-tool="rows" />
      </Dropdown>
    </span>
  );
}
