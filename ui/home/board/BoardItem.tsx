// One item of the board's list, a group header or a tile. A tile is its own drag handle; a header
// never moves (a press on it starts no drag) but tiles can be dropped on it (and on the drop area
// an empty group shows under it) to go into its group. Hidden items stay in the list, hidden by
// style. While a tile is dragged its own place is the "dropArea" placeholder, and the item under
// the pointer shows where the tile will land (`mark`, given by the board, which knows both).
// Where tiles can be dropped is registered only while a tile is dragged (dropTargets.tsx), so an
// item costs the drag-and-drop library nothing more than a tile's drag handle until then.
import { useDraggable } from '@dnd-kit/core';
import type { ReactNode } from 'react';

export type DropMark = 'dropArea' | 'drop-into' | 'drop-before' | 'drop-after';

interface BoardItemProps {
  id: string;
  shown: boolean;
  mark?: DropMark;
  children: ReactNode;
}

const hiddenStyle = { display: 'none' };

function className(base: string, mark: DropMark | undefined): string {
  return mark === undefined ? base : `${base} ${mark}`;
}

// Screen readers hear a tile as a sortable item, as the board is one sorted list.
const tileAttributes = { roleDescription: 'sortable' };

export function TileItem({ id, shown, mark, children }: BoardItemProps) {
  const { setNodeRef, attributes, listeners } = useDraggable({ id, attributes: tileAttributes });
  return (
    <div ref={setNodeRef} className={className('board-item board-tile', mark)} style={shown ? undefined : hiddenStyle} data-item={id} {...attributes} {...listeners}>
      {children}
    </div>
  );
}

const keepFocus = (event: { preventDefault(): void }) => event.preventDefault();

export function HeaderItem({ id, shown, mark, children }: BoardItemProps) {
  return (
    <div className={className('board-item board-header ignoreDrag', mark)} style={shown ? undefined : hiddenStyle} data-item={id} onMouseDown={keepFocus}>
      {children}
    </div>
  );
}
