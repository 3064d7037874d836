// The board's records, as stored under the key `apps` of the store file and mirrored into local
// storage. Field names are the stored JSON's.

// One site of the board; also the form of a catalogue entry.
export interface Webapp {
  // Identity: a catalogue word such as "google", or a UUID v4 for a site the user added.
  label: string;
  title: string;
  // A search engine's address holds "{{search}}" where the query goes.
  url: string;
  // Device-size preset key; "CustomResponse" means `width` and `height` apply.
  size?: string;
  // Logical pixels; the editor stores the text of its number fields.
  width?: number | string;
  height?: number | string;
  opacity?: number;
  uaType?: string;
  useragent?: string;
  // The icon address chosen in the editor; absent means the site icon.
  icon?: string;
  jsScript?: string;
  defaultBrowser?: boolean;
  accountMultiLabel?: string;
  allowNewTab?: boolean;
  isTop?: boolean;
  x?: number;
  y?: number;
  // Catalogue entries only: "zh_CN" or "ja".
  lang?: string;
  [field: string]: unknown;
}

export interface Group {
  // A catalogue word (`search`, `featured`, ...) or a UUID v4 for a group the user added.
  id: string;
  // For catalogue groups a text key, shown translated.
  name: string;
  icon: string;
  webapps: Webapp[];
  [field: string]: unknown;
}

export interface AppsRecord {
  groups: Group[];
  // True once the catalogue has been merged in.
  runFirst?: boolean;
  version?: string;
  [field: string]: unknown;
}

// A group choice of the webapp editor, one per group in board order.
export interface CategoryOption {
  label: string;
  value: string;
}
