// An independent statement of the address rule, used to check what the
// renderer really does with link and image addresses.

const KEPT_ASCII = /[A-Za-z0-9!#$&'()*+,\-./:;=?@_~]/;
const SAFE_SCHEMES = ["http", "https", "irc", "ircs", "mailto", "xmpp"];

function percentEncode(text: string): string {
  return [...new TextEncoder().encode(text)]
    .map((byte) => "%" + byte.toString(16).toUpperCase().padStart(2, "0"))
    .join("");
}

export function normalizeAddress(address: string): string {
  let result = "";
  for (let index = 0; index < address.length; index++) {
    const character = address[index];
    const code = address.charCodeAt(index);
    if (character === "%" && /^[A-Za-z0-9]{2}$/.test(address.slice(index + 1, index + 3))) {
      result += address.slice(index, index + 3);
      index += 2;
    } else if (code < 0x80) {
      result += KEPT_ASCII.test(character) ? character : percentEncode(character);
    } else if (
      code >= 0xd800 &&
      code <= 0xdbff &&
      /[\uDC00-\uDFFF]/.test(address[index + 1] ?? "")
    ) {
      result += percentEncode(address.slice(index, index + 2));
      index += 1;
    } else if (code >= 0xd800 && code <= 0xdfff) {
      result += percentEncode("\uFFFD");
    } else {
      result += percentEncode(character);
    }
  }
  return result;
}

export function passesAddressFilter(address: string): boolean {
  const colon = address.indexOf(":");
  if (colon === -1) return true;
  const before = (marker: string) => {
    const position = address.indexOf(marker);
    return position !== -1 && position < colon;
  };
  if (before("/") || before("?") || before("#")) return true;
  return SAFE_SCHEMES.includes(address.slice(0, colon).toLowerCase());
}

/** What a link or image written with this destination should end up with. */
export function expectedAddress(destination: string): string {
  const normalized = normalizeAddress(destination);
  return passesAddressFilter(normalized) ? normalized : "";
}
