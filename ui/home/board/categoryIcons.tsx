// The icons of the catalogue's group words, drawn white at 18 pixels before a group's name, and
// the category choices that the webapp editor offers as its default list of groups.
import { EditOutlined, HourglassOutlined, MessageOutlined, PlaySquareOutlined, SearchOutlined } from '@ant-design/icons';
import type { TFunction } from 'i18next';
import type { ComponentType, CSSProperties } from 'react';
import type { CategoryOption } from '../../data/types';
import { GamePadOutlined, NewspaperOutlined, ShapesOutlined, SparkleOutlined } from './drawings';

type CategoryIcon = ComponentType<{ style?: CSSProperties }>;

export const categoriesIcons: Record<string, CategoryIcon> = {
  search: SearchOutlined,
  featured: SparkleOutlined,
  musicvideo: PlaySquareOutlined,
  game: GamePadOutlined,
  efficiency: HourglassOutlined,
  social: MessageOutlined,
  readingnews: NewspaperOutlined,
  tool: EditOutlined,
  other: ShapesOutlined,
};

const categoryOrder = ['featured', 'musicvideo', 'game', 'efficiency', 'social', 'readingnews', 'tool', 'search', 'other'];

// The catalogue's group words in the order the group editor offers their icons, each with its name
// in the interface's language.
export function groupChoices(t: TFunction): CategoryOption[] {
  return categoryOrder.map((word) => ({ label: t(word), value: word }));
}

export function isCategoryWord(icon: string): boolean {
  return typeof icon === 'string' && Object.hasOwn(categoriesIcons, icon);
}
