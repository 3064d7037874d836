// One item of the board's sortable list, a group header or a tile. A tile is its own drag
// handle; a header never moves (a press on it starts no drag) but tiles can be dropped on it (and
// on the drop area an empty group shows under it) to go into its group. Hidden items stay in the
// list, hidden by style. While a tile is dragged its own place is the "dropArea" placeholder, and
// the item under the pointer shows where the tile will land.
import { useSortable } from '@dnd-kit/sortable';
import type { ReactNode } from 'react';

interface BoardItemProps {
  id: string;
  kind: 'header' | 'tile';
  shown: boolean;
  children: ReactNode;
}

const headerDisabled = { draggable: true, droppable: false };

export function BoardItem({ id, kind, shown, children }: BoardItemProps) {
  const header = kind === 'header';
  const { setNodeRef, attributes, listeners, isDragging, isOver, index, activeIndex } = useSortable({
    id,
    disabled: header ? headerDisabled : false,
  });
  const classes = ['board-item', header ? 'board-header ignoreDrag' : 'board-tile'];
  if (isDragging) classes.push('dropArea');
  else if (isOver && activeIndex >= 0) classes.push(header ? 'drop-into' : index > activeIndex ? 'drop-after' : 'drop-before');
  return (
    <div
      ref={setNodeRef}
      className={classes.join(' ')}
      style={shown ? undefined : { display: 'none' }}
      data-item={id}
      {...(header ? { onMouseDown: (event) => event.preventDefault() } : { ...attributes, ...listeners })}
    >
      {children}
    </div>
  );
}
