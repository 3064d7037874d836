// A group's header: a round tag with the group's icon (a category drawing, or an image when the
// icon is an address) and its name, translated when the name is a text key. While the pointer is
// over it, a pen opens the group editor and, for every group but the search group, the group
// tools follow.
import { EditOutlined } from '@ant-design/icons';
import { useTranslation } from 'react-i18next';
import type { Group } from '../../data/types';
import { searchGroupId } from '../../data/windowLabels';
import { categoriesIcons, isCategoryWord } from './categoryIcons';
import { GroupHeaderTools, type GroupTools } from './GroupHeaderTools';
import type { RowMode } from '../../theme/rowLimits';

interface GroupHeaderProps {
  group: Group;
  groupIndex: number;
  groupCount: number;
  rowMode: RowMode;
  tools?: GroupTools;
  editGroup?(group: Group): void;
}

function GroupIcon({ icon }: { icon: string }) {
  if (isCategoryWord(icon)) {
    const Drawing = categoriesIcons[icon];
    return <Drawing style={{ fontSize: 18, color: '#fff' }} />;
  }
  if (icon.startsWith('http')) return <img className="group-header-image" src={icon} width={20} height={20} alt="" draggable={false} />;
  return null;
}

export function GroupHeader({ group, groupIndex, groupCount, rowMode, tools, editGroup }: GroupHeaderProps) {
  const { t } = useTranslation();
  const name = t(group.name) || group.name;
  return (
    <div className="group-header-bar" data-group={group.id}>
      <span className="group-header">
        <GroupIcon icon={String(group.icon ?? '')} />
        <span className="group-header-name">{name}</span>
        <EditOutlined className="group-header-pen" onClick={() => editGroup?.(group)} />
      </span>
      {tools && group.id !== searchGroupId && (
        <GroupHeaderTools groupId={group.id} groupIndex={groupIndex} groupCount={groupCount} rowMode={rowMode} tools={tools} />
      )}
    </div>
  );
}
