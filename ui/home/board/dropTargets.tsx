// Where a dragged tile can be dropped: every drawn item of the board, header or tile. They are
// registered with the drag-and-drop library only while a tile is dragged: registering one copies
// the whole list of targets, so registering every item as the board is drawn costs time that
// grows with the square of the board's size, on the way to the first frame. Each target takes
// its item's element from the board's list once that is on the page; the library measures the
// targets as they are registered.
import { useDroppable } from '@dnd-kit/core';
import { memo, useLayoutEffect, type RefObject } from 'react';

interface DropTargetProps {
  id: string;
  listRef: RefObject<HTMLElement | null>;
}

function DropTarget({ id, listRef }: DropTargetProps) {
  const { setNodeRef } = useDroppable({ id });
  useLayoutEffect(() => {
    setNodeRef(listRef.current?.querySelector<HTMLElement>(`:scope > [data-item="${CSS.escape(id)}"]`) ?? null);
  }, [setNodeRef, listRef, id]);
  return null;
}

export const DropTargets = memo(function DropTargets({ ids, listRef }: { ids: string[]; listRef: RefObject<HTMLElement | null> }) {
  return (
    <>
      {ids.map((id) => (
        <DropTarget key={id} id={id} listRef={listRef} />
      ))}
    </>
  );
});
