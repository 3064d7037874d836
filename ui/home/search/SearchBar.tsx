// The search field at the top of the board: the engine's icon before the text (a click opens or
// closes the engine list), a clear button, and at the right end the busy sign while a search
// opens its window, else the settings entry.
import { LoadingOutlined } from '@ant-design/icons';
import { Input, Spin, type InputRef } from 'antd';
import type { ReactNode, Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { siteIconUrl } from '../../data/favicon';
import type { Webapp } from '../../data/types';
import { accentColour } from '../../theme/ThemeProvider';

interface SearchBarProps {
  engine: Webapp | null;
  typed: string;
  busy: boolean;
  macOS: boolean;
  settingsEntry?: ReactNode;
  inputRef: Ref<InputRef>;
  onType(text: string): void;
  onSearch(): void;
  onEngineClick(): void;
}

export function SearchBar({ engine, typed, busy, macOS, settingsEntry, inputRef, onType, onSearch, onEngineClick }: SearchBarProps) {
  const { t } = useTranslation();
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
        onChange={(event) => onType(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') onSearch();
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
}
