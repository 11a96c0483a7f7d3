import type { PluginCreator } from "postcss";

/** The class of a document kept for its tab while another tab is shown. */
export const KEPT_BODY_CLASS = "kept-markdown-body";

const SHOWN_BODY = /\.markdown-body(?![\w-])/;
const EVERY_SHOWN_BODY = new RegExp(SHOWN_BODY.source, "g");

/**
 * Every rule that styles the shown document styles a kept one alike: showing
 * a kept document again then changes none of its styles, and the layout it
 * had stays good.
 */
export const keptDocumentStyles: PluginCreator<void> = () => ({
  postcssPlugin: "kept-document-styles",
  Rule(rule) {
    if (!SHOWN_BODY.test(rule.selector) || rule.selector.includes(KEPT_BODY_CLASS)) return;
    rule.selectors = rule.selectors.flatMap((selector) =>
      SHOWN_BODY.test(selector)
        ? [selector, selector.replace(EVERY_SHOWN_BODY, `.${KEPT_BODY_CLASS}`)]
        : [selector],
    );
  },
});
keptDocumentStyles.postcss = true;
