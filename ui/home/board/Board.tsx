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
  type DragOverEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { memo, useMemo, useRef, useState } from 'react';
import type { Group } from '../../data/types';
import { HeaderItem, TileItem, type DropMark } from './BoardItem';
import { boardItems, dropPosition, type BoardItem } from './boardList';
import { DropTargets } from './dropTargets';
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

// The tile being dragged and the item under it.
interface Drag {
  active: string;
  over: string | null;
}

// The items keep their places while a tile is dragged: the dragged tile's own place becomes the
// placeholder, and the item under the pointer shows where the tile will land: into a group on its
// header, else before or after that tile as it lies before or after the dragged one.
function dropMark(item: BoardItem, index: number, drag: Drag | null, activeIndex: number): DropMark | undefined {
  if (drag === null) return undefined;
  if (item.id === drag.active) return 'dropArea';
  if (item.id !== drag.over || activeIndex < 0) return undefined;
  if (item.kind === 'header') return 'drop-into';
  return index > activeIndex ? 'drop-after' : 'drop-before';
}

export const Board = memo(function Board(props: BoardProps) {
  const { groups, limits, rowModeFor, show, iconType, iconWidth, tileActions, groupTools, editGroup, moveTile } = props;
  const items = useMemo(() => boardItems(groups), [groups]);
  const ids = useMemo(() => items.map((item) => item.id), [items]);
  const listRef = useRef<HTMLDivElement>(null);
  const drawn = useItemsInView(items.length, listRef);
  const drawnIds = useMemo(() => ids.slice(0, drawn), [ids, drawn]);
  useBoardPaintMark(items.some((item, index) => index < drawn && item.kind === 'tile'));
  const [drag, setDrag] = useState<Drag | null>(null);
  // A press that moves 5 pixels starts a drag; anything less is a click.
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }));

  const onDragStart = ({ active }: DragStartEvent) => setDrag({ active: String(active.id), over: null });
  const onDragOver = ({ over }: DragOverEvent) => setDrag((current) => current && { ...current, over: over === null ? null : String(over.id) });
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    setDrag(null);
    if (!over) return;
    const from = ids.indexOf(String(active.id));
    const target = ids.indexOf(String(over.id));
    if (from >= 0 && target >= 0) moveTile(from, dropPosition(items, from, target));
  };

  const activeIndex = drag === null ? -1 : ids.indexOf(drag.active);
  const draggedItem = activeIndex < 0 ? undefined : items[activeIndex];
  const draggedWebapp = draggedItem?.kind === 'tile' ? groups[draggedItem.groupIndex].webapps[draggedItem.tileIndex] : undefined;

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={shownTargets}
      onDragStart={onDragStart}
      onDragOver={onDragOver}
      onDragEnd={onDragEnd}
      onDragCancel={() => setDrag(null)}
    >
      <div className="board-list" ref={listRef}>
        {items.slice(0, drawn).map((item, index) => {
          const group = groups[item.groupIndex];
          const mode = rowModeFor(group.id);
          if (item.kind === 'header') {
            return (
              <HeaderItem key={item.id} id={item.id} shown={headerShown(group, show)} mark={dropMark(item, index, drag, activeIndex)}>
                <GroupHeader
                  group={group}
                  groupIndex={item.groupIndex}
                  groupCount={groups.length}
                  rowMode={mode}
                  tools={groupTools}
                  editGroup={editGroup}
                />
                {group.webapps.length === 0 && <div className="group-drop-area" data-group={group.id} style={{ width: iconWidth }} />}
              </HeaderItem>
            );
          }
          const webapp = group.webapps[item.tileIndex];
          const limit = groupLimit(mode, limits, show.search !== '');
          return (
            <TileItem
              key={item.id}
              id={item.id}
              shown={webapp != null && tileShown(group, item.tileIndex, limit, show)}
              mark={dropMark(item, index, drag, activeIndex)}
            >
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
            </TileItem>
          );
        })}
      </div>
      {drag !== null && <DropTargets ids={drawnIds} listRef={listRef} />}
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
