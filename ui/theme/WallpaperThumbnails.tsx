// The four built-in wallpapers as 60 x 80 thumbnails, in key order; the chosen one is framed in
// the widget kit's primary colour. A thumbnail the image server does not give shows the
// program's own copy.
import { theme } from 'antd';
import { builtInWallpaper } from '../images/builtInImages';
import { wallpaperAddress, wallpaperKeys, type WallpaperKey } from './wallpapers';

interface WallpaperThumbnailsProps {
  chosen: string;
  onChoose(key: WallpaperKey): void;
}

export function WallpaperThumbnails({ chosen, onChoose }: WallpaperThumbnailsProps) {
  const { token } = theme.useToken();
  return (
    <div className="wallpaper-thumbnails">
      {wallpaperKeys.map((key) => {
        const address = wallpaperAddress(key);
        const isChosen = address === chosen;
        return (
          <img
            key={key}
            className={`wallpaper-thumbnail${isChosen ? ' chosen' : ''}`}
            style={isChosen ? { borderColor: token.colorPrimary } : undefined}
            data-wallpaper={key}
            src={address}
            width={60}
            height={80}
            alt=""
            draggable={false}
            onClick={() => onChoose(key)}
            onError={(event) => {
              const copy = builtInWallpaper(key);
              if (!event.currentTarget.src.endsWith(copy)) event.currentTarget.src = copy;
            }}
          />
        );
      })}
    </div>
  );
}
