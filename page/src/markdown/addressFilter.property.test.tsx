// @vitest-environment jsdom
import fc from "fast-check";
import { expect, test } from "vitest";
import { expectedAddress } from "./testSupport/addressRule";
import { renderToStaticMarkup } from "react-dom/server";
import { MarkdownView } from "./MarkdownView";

// Characters that matter to the rule: scheme letters, the three markers, the
// percent sign, characters that must be encoded and an unpaired surrogate.
const addressCharacter = fc.constantFrom(
  ..."hjtpsamilorcvxHJTPS:/?#%0aF9 .-_~!$'()*+,;=@[]{}|^`\"é€\u00a0\uD800😀",
);
const scheme = fc.constantFrom(
  "",
  "http:",
  "HTTPS:",
  "mailto:",
  "javascript:",
  "data:",
  "irc:",
  "xmpp:",
  "c:",
);

test("links and images get the normalised address when it passes the filter, else nothing", () => {
  fc.assert(
    fc.property(scheme, fc.array(addressCharacter, { maxLength: 16 }), (prefix, characters) => {
      const destination = prefix + characters.join("");
      const body = document.createElement("template");
      body.innerHTML = renderToStaticMarkup(
        <MarkdownView text={`[link](<${destination}>) ![image](<${destination}>)`} />,
      );
      const expected = expectedAddress(destination);
      expect(body.content.querySelector("a")?.getAttribute("href")).toBe(expected);
      expect(body.content.querySelector("img")?.getAttribute("src")).toBe(expected);
    }),
    { numRuns: 200 },
  );
}, 30_000);
