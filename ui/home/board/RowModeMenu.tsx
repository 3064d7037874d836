// A group's row mode menu: one row, two rows or every row, the current one marked. The widget
// kit's menu is built the first time the pointer comes near it, not with the board: building one
// for every group header on the way to the board's first frame made the widget kit generate its
// menu styles before any tile was drawn. The pointer usually rests on the button before it presses
// it, so the menu is in place by then; a press that comes first builds the menu open.
import { MenuFoldOutlined } from '@ant-design/icons';
import { Dropdown, type MenuProps } from 'antd';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { rowModes, type RowMode } from '../../theme/rowLimits';

const rowModeText: Record<RowMode, string> = { O: 'collapseRow', T: 'collapseTwoRow', M: 'showAllRow' };

interface RowModeMenuProps {
  rowMode: RowMode;
  choose(mode: RowMode): void;
}

interface RowModeDropdownProps extends RowModeMenuProps {
  open: boolean;
  setOpen(open: boolean): void;
}

function RowModeDropdown({ rowMode, choose, open, setOpen }: RowModeDropdownProps) {
  const { t } = useTranslation();
  const items: MenuProps['items'] = rowModes.map((mode) => ({
    key: mode,
    label: <span className={mode === rowMode ? 'row-mode-current' : undefined}>{t(rowModeText[mode])}</span>,
  }));
  return (
    <Dropdown
      trigger={['click']}
      placement="bottomRight"
      open={open}
      onOpenChange={setOpen}
      menu={{ items, onClick: ({ key }) => choose(key as RowMode) }}
    >
      <MenuFoldOutlined className={`group-tool${rowMode !== 'M' ? ' active' : ''}`} data-tool="rows" />
    </Dropdown>
  );
}

export function RowModeMenu(props: RowModeMenuProps) {
  const [near, setNear] = useState(false);
  const [open, setOpen] = useState(false);
  if (near) return <RowModeDropdown {...props} open={open} setOpen={setOpen} />;
  return (
    <MenuFoldOutlined
      className={`group-tool${props.rowMode !== 'M' ? ' active' : ''}`}
      data-tool="rows"
      onPointerEnter={() => setNear(true)}
      onClick={() => {
        setNear(true);
        setOpen(true);
      }}
    />
  );
}
