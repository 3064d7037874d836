// The built-in copies of the data files of the download server, as JSON text exactly as they are
// shipped: the website catalogue, the version file with its change log and the FAQ file. Each
// stands in for its download when that fails or does not parse.
import catalogueText from './quenda-groups.json?raw';
import faqText from './quenda-faq.json?raw';
import versionText from './quenda-version.json?raw';

export const builtinCatalogueText: string = catalogueText;
export const builtinVersionText: string = versionText;
export const builtinFaqText: string = faqText;
