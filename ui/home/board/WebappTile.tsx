// One tile of the board: the webapp's image (round in the search group) over its title. A click
// opens the webapp (or, in the search group, makes it the search engine); a right click shows the
// tile menu. It opens the record mirrored under its window label when there is one, so a window
// reopens as its toolbar last left it; title and image come from the board. The mirror is read
// when the tile is clicked: nothing the tile shows comes from it, so a tile neither reads nor
// follows it while it is drawn.
import { Spin } from 'antd';
import { memo, useState, type MouseEvent } from 'react';
import { readWindowRecord } from '../../data/useWindowRecord';
import type { Webapp } from '../../data/types';
import { searchGroupId, webappWindowLabel } from '../../data/windowLabels';
import { iconPixels } from '../../theme/tileSize';
import { useTileImage } from './useTileImage';

export interface TileActions {
  // A click in any group but the search group; settles when the open has finished or failed.
  open(groupId: string, record: Webapp, boardRecord: Webapp): Promise<void>;
  chooseEngine(record: Webapp): void;
  // `occurrence` tells this tile from others of its group under the same label.
  showMenu(groupId: string, label: string, event: MouseEvent, occurrence: number): void;
}

interface WebappTileProps {
  groupId: string;
  webapp: Webapp;
  // How many tiles of the group with the same label come before this one (a pair from a backup).
  occurrence?: number;
  iconType: string;
  iconWidth: number;
  actions?: TileActions;
}

export const WebappTile = memo(function WebappTile({ groupId, webapp, occurrence = 0, iconType, iconWidth, actions }: WebappTileProps) {
  const image = useTileImage(webapp);
  const [opening, setOpening] = useState(false);
  const pixels = iconPixels(iconType);

  const onClick = () => {
    if (!actions) return;
    const record = readWindowRecord(webappWindowLabel(groupId, webapp.label)) ?? webapp;
    if (groupId === searchGroupId) {
      actions.chooseEngine(record);
      return;
    }
    setOpening(true);
    actions
      .open(groupId, record, webapp)
      .catch((error: unknown) => console.log('【打开】', error))
      .finally(() => setOpening(false));
  };

  const onContextMenu = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    actions?.showMenu(groupId, webapp.label, event, occurrence);
  };

  return (
    <div
      className="webapp-tile"
      style={{ width: iconWidth }}
      title={webapp.title}
      data-group={groupId}
      data-label={webapp.label}
      onClick={onClick}
      onContextMenu={onContextMenu}
    >
      <div className={`webapp-tile-figure${image.src !== '' && !image.loaded ? ' waiting' : ''}`} style={{ width: pixels, height: pixels }}>
        {image.src !== '' && (
          <img
            className={`webapp-tile-image ${iconType}${groupId === searchGroupId ? ' round' : ''}`}
            src={image.src}
            width={pixels}
            height={pixels}
            alt=""
            draggable={false}
            onLoad={image.onLoad}
            onError={image.onError}
          />
        )}
      </div>
      <div className="webapp-tile-title">{webapp.title}</div>
      {opening && <Spin className="webapp-tile-spinner" size="small" />}
    </div>
  );
});
