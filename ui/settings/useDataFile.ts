// A data file of the download server as a component shows it: loaded once when the component is
// built (so every opening of the settings sheet downloads it again), null while loading.
import { useEffect, useState } from 'react';

export function useDataFile<T>(load: () => Promise<T>): T | null {
  const [file, setFile] = useState<T | null>(null);
  useEffect(() => {
    let live = true;
    void load().then((loaded) => {
      if (live) setFile(loaded);
    });
    return () => {
      live = false;
    };
  }, [load]);
  return file;
}
