// The appearance panel, the first tab of the settings sheet: interface language, theme, window
// control style, wallpaper (built-in, custom image or colour), page opacity and blur, icon size
// and tile width. Each field shows the stored value when the panel opens and stores a change at
// once (the custom wallpaper, opacity and blur 100 ms after the last change).
import { MoonOutlined, SunOutlined } from '@ant-design/icons';
import { ColorPicker, Divider, Form, Input, Select, Slider, Switch } from 'antd';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useIsWinStyleSetting } from '../base/lookSettings';
import { useLocalStorageState } from '../base/useLocalStorageState';
import { iconSizes, maxTileWidth, minTileWidth, useTileSize } from './tileSize';
import { changeInterfaceLanguage, startupLanguage } from '../i18n/i18n';
import { useGoos } from '../windows/osType';
import { languageList } from '../i18n/languageList';
import { languageStorageKey, systemDefaultLanguage } from '../i18n/systemLanguage';
import { accentColour } from './ThemeProvider';
import { useBackgroundSettings } from './useBackgroundSettings';
import { useThemeSwitch } from './useThemeSwitch';
import { WallpaperThumbnails } from './WallpaperThumbnails';
import './appearance.css';

const percent = (value?: number) => `${Math.round((value ?? 0) * 100)}%`;

// The colour the picker opens with: the custom wallpaper when it is a colour given as "#...".
const pickerColour = (customBg: string) => (customBg.startsWith('#') ? customBg : accentColour);

export function AppearancePanel() {
  const { t } = useTranslation();
  const { theme, setTheme } = useThemeSwitch();
  const [language] = useLocalStorageState<string>(languageStorageKey, systemDefaultLanguage());
  const background = useBackgroundSettings();
  const { iconType, setIconType, iconWidth, setIconWidth } = useTileSize();
  const [isWinStyle, setIsWinStyle] = useIsWinStyleSetting();
  // The switch appears once the system is known to be Windows.
  const { goos } = useGoos();
  // The custom wallpaper as typed, or as picked in the colour picker.
  const [customText, setCustomText] = useState(background.customBg);

  const changeCustom = (text: string) => {
    setCustomText(text);
    background.changeCustomBg(text);
  };

  return (
    <Form
      className="appearance-panel"
      labelCol={{ span: 10 }}
      wrapperCol={{ span: 14 }}
      initialValues={{
        lang: typeof language === 'string' ? language : startupLanguage(),
        theme: theme === 'dark',
        isWinStyle,
        opacity: background.opacity,
        blur: background.blur,
        iconType,
        iconMaxWidth: iconWidth,
      }}
    >
      <Form.Item name="lang" label={t('language')}>
        <Select placeholder={t('languageTip')} options={[...languageList]} onChange={(code: string) => changeInterfaceLanguage(code)} />
      </Form.Item>
      <Form.Item name="theme" label={t('theme')} valuePropName="checked">
        <Switch checkedChildren={<SunOutlined />} unCheckedChildren={<MoonOutlined />} onChange={(dark) => setTheme(dark ? 'dark' : 'light')} />
      </Form.Item>
      {goos === 'Windows' && (
        <Form.Item name="isWinStyle" label={t('winStyle')} valuePropName="checked">
          <Switch onChange={(on) => setIsWinStyle(on)} />
        </Form.Item>
      )}
      <Divider>{t('background')}</Divider>
      <Form.Item label={t('wallpaper')}>
        <WallpaperThumbnails chosen={background.bg} onChoose={background.changeBg} />
      </Form.Item>
      <Form.Item label={t('customWallpaper')}>
        <div className="custom-wallpaper">
          <Input
            allowClear
            value={customText}
            placeholder="https://example.com/wallpaper.jpg"
            onChange={(event) => changeCustom(event.target.value)}
          />
          <ColorPicker
            allowClear={false}
            disabledAlpha={false}
            placement="topRight"
            defaultValue={pickerColour(background.customBg)}
            onChange={(color) => changeCustom(`#${color.toHex()}`)}
          />
        </div>
      </Form.Item>
      <Form.Item name="opacity" label={t('opacity')}>
        <Slider min={0.2} max={1} step={0.01} tooltip={{ formatter: percent }} onChange={background.changeOpacity} />
      </Form.Item>
      <Form.Item name="blur" label={t('blur')}>
        <Slider min={0} max={1} step={0.01} tooltip={{ formatter: percent }} onChange={background.changeBlur} />
      </Form.Item>
      <Divider>{t('icon')}</Divider>
      <Form.Item name="iconType" label={t('iconSize')}>
        <Select
          placement="topLeft"
          options={iconSizes.map((size) => ({ value: size.value, label: t(size.textKey) }))}
          onChange={(value: string) => setIconType(value)}
        />
      </Form.Item>
      <Form.Item name="iconMaxWidth" label={t('iconWidth')}>
        <Slider min={minTileWidth} max={maxTileWidth} step={1} onChange={(value: number) => setIconWidth(value)} />
      </Form.Item>
    </Form>
  );
}
