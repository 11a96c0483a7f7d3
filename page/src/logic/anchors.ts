import GithubSlugger from "github-slugger";

/** The fragment of an in-document address, percent escapes decoded; undefined for any other. */
export function fragmentOf(href: string): string | undefined {
  if (!href.startsWith("#")) return undefined;
  try {
    return decodeURIComponent(href.slice(1));
  } catch {
    return href.slice(1);
  }
}

/**
 * The anchor names of headings with these texts, in document order, as
 * GitHub gives them: lower case, punctuation but `-` and `_` dropped, spaces
 * to `-`, a repeated name numbered `-1`, `-2`.
 */
export function headingAnchors(texts: readonly string[]): string[] {
  const slugger = new GithubSlugger();
  return texts.map((text) => slugger.slug(text));
}

const FOOTNOTE_PREFIX = "user-content-fn-";
const BACK_LINK_PREFIX = "user-content-fnref-";

/**
 * Where a back-link from a footnote may lead: the `occurrence`-th reference
 * (from 1) to the footnote whose references have the address `referenceHref`.
 * A footnote's own id may end in a hyphen and digits, so both readings of
 * such a name are given, the plain one first.
 */
export function backLinkTargets(fragment: string): { referenceHref: string; occurrence: number }[] {
  if (!fragment.startsWith(BACK_LINK_PREFIX)) return [];
  const id = fragment.slice(BACK_LINK_PREFIX.length);
  const readings = [{ referenceHref: `#${FOOTNOTE_PREFIX}${id}`, occurrence: 1 }];
  const numbered = /^(.+)-(\d+)$/.exec(id);
  if (numbered) {
    readings.push({
      referenceHref: `#${FOOTNOTE_PREFIX}${numbered[1]}`,
      occurrence: Number(numbered[2]),
    });
  }
  return readings;
}
