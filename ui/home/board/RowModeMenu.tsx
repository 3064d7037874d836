// A group's row mode menu: one row, two rows or every row, the current one marked. The widget
// kit's menu is built, open, at the first press on its button, not with the board: building one
// for every group header on the way to the board's first frame made the widget kit generate its
// menu styles before any tile was drawn. It is built after that press has ended (on its click), so
// no later part of the press lands on a button that is being replaced.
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
  const [built, setBuilt] = useState(false);
  const [open, setOpen] = useState(false);
  if (built) return <RowModeDropdown {...props} open={open} setOpen={setOpen} />;
  return (
    <MenuFoldOutlined
      className={`group-tool${props.rowMode !== 'M' ? ' active' : ''}`}
      data-tool="rows"
      onClick={() => {
        setBuilt(true);
        setOpen(true);
      }}
    />
  );
}
