// The board: every group in stored order, its header and its tiles in one sortable list that
// wraps from left to right, a header taking a whole line. Dragging a tile and dropping it reports
// the tile's old and new flat positions; the home screen turns them into the new order.
import {
  closestCenter,
  DndContext,
  DragOverlay,
  PointerSensor,
  pointerWithin,
  useSensor,
  useSensors,
  type CollisionDetection,
  type DragEndEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { SortableContext } from '@dnd-kit/sortable';
import { memo, useMemo, useRef, useState } from 'react';
import type { Group } from '../../data/types';
import { BoardItem } from './BoardItem';
import { boardItems, dropPosition } from './boardList';
import { useItemsInView } from './firstScreen';
import { GroupHeader } from './GroupHeader';
import { useBoardPaintMark } from './paintMark';
import type { GroupTools } from './GroupHeaderTools';
import { groupLimit, type RowLimits, type RowMode } from '../../theme/rowLimits';
import { headerShown, tileShown, type ShowState } from './visibility';
import { WebappTile, type TileActions } from './WebappTile';

interface BoardProps {
  groups: Group[];
  limits: RowLimits;
  rowModeFor(groupId: string): RowMode;
  show: ShowState;
  iconType: string;
  iconWidth: number;
  tileActions?: TileActions;
  groupTools?: GroupTools;
  editGroup?(group: Group): void;
  // A tile dragged from one flat position and dropped at another.
  moveTile(from: number, to: number): void;
}

// Hidden items have no box: only what is shown can be a drop target. The item under the pointer
// wins; between items, the nearest one.
const shownTargets: CollisionDetection = (args) => {
  const droppableContainers = args.droppableContainers.filter((container) => {
    const rect = args.droppableRects.get(container.id);
    return rect !== undefined && rect.width > 0 && rect.height > 0;
  });
  const within = pointerWithin({ ...args, droppableContainers });
  return within.length > 0 ? within : closestCenter({ ...args, droppableContainers });
};

// The items keep their places while a tile is dragged: the drop marks show where it will land.
const noShift = () => null;

export const Board = memo(function Board(props: BoardProps) {
  const { groups, limits, rowModeFor, show, iconType, iconWidth, tileActions, groupTools, editGroup, moveTile } = props;
  const items = useMemo(() => boardItems(groups), [groups]);
  const ids = useMemo(() => items.map((item) => item.id), [items]);
  const listRef = useRef<HTMLDivElement>(null);
  const drawn = useItemsInView(items.length, listRef);
  useBoardPaintMark(items.some((item, index) => index < drawn && item.kind === 'tile'));
  const [dragged, setDragged] = useState<string | null>(null);
  // A press that moves 5 pixels starts a drag; anything less is a click.
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }));

  const onDragStart = ({ active }: DragStartEvent) => setDragged(String(active.id));
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    setDragged(null);
    if (!over) return;
    const from = ids.indexOf(String(active.id));
    const target = ids.indexOf(String(over.id));
    if (from >= 0 && target >= 0) moveTile(from, dropPosition(items, from, target));
  };

  const draggedItem = dragged === null ? undefined : items.find((item) => item.id === dragged);
  const draggedWebapp = draggedItem?.kind === 'tile' ? groups[draggedItem.groupIndex].webapps[draggedItem.tileIndex] : undefined;

  return (
    <DndContext sensors={sensors} collisionDetection={shownTargets} onDragStart={onDragStart} onDragEnd={onDragEnd} onDragCancel={() => setDragged(null)}>
      <SortableContext items={ids} strategy={noShift}>
        <div className="board-list" ref={listRef}>
          {items.slice(0, drawn).map((item) => {
            const group = groups[item.groupIndex];
            const mode = rowModeFor(group.id);
            if (item.kind === 'header') {
              return (
                <BoardItem key={item.id} id={item.id} kind="header" shown={headerShown(group, show)}>
                  <GroupHeader
                    group={group}
                    groupIndex={item.groupIndex}
                    groupCount={groups.length}
                    rowMode={mode}
                    tools={groupTools}
                    editGroup={editGroup}
                  />
                  {group.webapps.length === 0 && <div className="group-drop-area" data-group={group.id} style={{ width: iconWidth }} />}
                </BoardItem>
              );
            }
            const webapp = group.webapps[item.tileIndex];
            const limit = groupLimit(mode, limits, show.search !== '');
            return (
              <BoardItem key={item.id} id={item.id} kind="tile" shown={webapp != null && tileShown(group, item.tileIndex, limit, show)}>
                {webapp != null && (
                  <WebappTile
                    groupId={group.id}
                    webapp={webapp}
                    occurrence={item.occurrence}
                    iconType={iconType}
                    iconWidth={iconWidth}
                    actions={tileActions}
                  />
                )}
              </BoardItem>
            );
          })}
        </div>
      </SortableContext>
      <DragOverlay dropAnimation={null}>
        {draggedItem && draggedWebapp && (
          <div className="board-tile dragging">
            <WebappTile groupId={groups[draggedItem.groupIndex].id} webapp={draggedWebapp} iconType={iconType} iconWidth={iconWidth} />
          </div>
        )}
      </DragOverlay>
    </DndContext>
  );
});
