// Drawings of the board that the icon set lacks: a sparkle, a game pad, a newspaper, a set of
// shapes. Each fills a 1em square in the current colour, like the icon set's own icons.
import Icon from '@ant-design/icons';
import type { GetProps } from 'antd';

type IconProps = Partial<GetProps<typeof Icon>>;

const svg = (paths: React.ReactNode) =>
  function Drawing() {
    return (
      <svg viewBox="0 0 24 24" width="1em" height="1em" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round">
        {paths}
      </svg>
    );
  };

const Sparkle = svg(
  <>
    <path d="M12 3l1.9 5.6L19.5 10.5l-5.6 1.9L12 18l-1.9-5.6L4.5 10.5l5.6-1.9z" />
    <path d="M19 17l.6 1.4L21 19l-1.4.6L19 21l-.6-1.4L17 19l1.4-.6z" />
  </>,
);

const GamePad = svg(
  <>
    <path d="M7 8h10a4 4 0 0 1 4 4v1.5a3.5 3.5 0 0 1-6.3 2.1L14 15h-4l-.7.6A3.5 3.5 0 0 1 3 13.5V12a4 4 0 0 1 4-4z" />
    <path d="M7.5 10.5v3M6 12h3" />
    <circle cx="15.5" cy="11" r=".6" fill="currentColor" />
    <circle cx="17.5" cy="13" r=".6" fill="currentColor" />
  </>,
);

const Newspaper = svg(
  <>
    <path d="M4 5h13v13a2 2 0 0 0 2 2H6a2 2 0 0 1-2-2z" />
    <path d="M17 9h3v9a2 2 0 0 1-2 2" />
    <path d="M7 8h7M7 12h7M7 16h4" />
  </>,
);

const Shapes = svg(
  <>
    <circle cx="7" cy="7" r="3.5" />
    <path d="M17 3.5l4 7h-8z" />
    <rect x="3.5" y="13.5" width="7" height="7" rx="1" />
    <path d="M14 14l6 6M20 14l-6 6" />
  </>,
);

export const SparkleOutlined = (props: IconProps) => <Icon component={Sparkle} {...props} />;
export const GamePadOutlined = (props: IconProps) => <Icon component={GamePad} {...props} />;
export const NewspaperOutlined = (props: IconProps) => <Icon component={Newspaper} {...props} />;
export const ShapesOutlined = (props: IconProps) => <Icon component={Shapes} {...props} />;
