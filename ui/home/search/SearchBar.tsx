// The search field at the top of the board: the engine's icon before the text (a click opens or
// closes the engine list), a clear button, and at the right end the busy sign while a search
// opens its window, else the settings entry. The field shows every keystroke at once and keeps
// the text itself, so typing redraws the field alone; the board's filter follows the text 200 ms
// after the last keystroke, and Enter searches for all of it.
import { LoadingOutlined } from '@ant-design/icons';
import { useDebounce } from 'ahooks';
import { Input, Spin, type InputRef } from 'antd';
import { memo, useEffect, useState, type ReactNode, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { siteIconUrl } from '../../data/favicon';
import type { Webapp } from '../../data/types';
import { accentColour } from '../../theme/ThemeProvider';

export const filterDelay = 200;

interface SearchBarProps {
  engine: Webapp | null;
  busy: boolean;
  macOS: boolean;
  settingsEntry?: ReactNode;
  inputRef: Ref<InputRef>;
  // The text to filter the board by, once the typing pauses.
  onFilter(text: string): void;
  onSearch(text: string): void;
  onEngineClick(): void;
}

export const SearchBar = memo(function SearchBar(props: SearchBarProps) {
  const { engine, busy, macOS, settingsEntry, inputRef, onFilter, onSearch, onEngineClick } = props;
  const { t } = useTranslation();
  const [typed, setTyped] = useState('');
  const paused = useDebounce(typed, { wait: filterDelay });
  useEffect(() => onFilter(paused), [paused, onFilter]);
  const engineIcon = engine && typeof engine.url === 'string' ? siteIconUrl(engine.url) : '';
  return (
    <div className="search-bar">
      <Input
        ref={inputRef}
        size="large"
        allowClear
        className="search-input"
        value={typed}
        placeholder={`${t('search')} ${macOS ? '⌘' : 'Ctrl'} K`}
        onChange={(event) => setTyped(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') onSearch(typed);
        }}
        prefix={
          <span className="search-engine" role="button" aria-label={engine?.title ?? ''} onClick={onEngineClick}>
            {engineIcon !== '' ? (
              // Keyed by address: an icon that failed to load is hidden until the engine changes.
              <img
                key={engineIcon}
                src={engineIcon}
                width={24}
                height={24}
                alt=""
                draggable={false}
                onError={(event) => (event.currentTarget.style.visibility = 'hidden')}
              />
            ) : (
              <span className="search-engine-empty" />
            )}
          </span>
        }
        suffix={busy ? <Spin size="small" indicator={<LoadingOutlined spin style={{ color: accentColour }} />} /> : settingsEntry}
      />
    </div>
  );
});
