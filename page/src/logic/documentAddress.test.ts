import { describe, expect, it } from "vitest";
import {
  documentImageAddress,
  markdownLinkTarget,
  relativeAddress,
  resolveBeside,
} from "./documentAddress";

const README = "/home/reader/project/README.md";

describe("relativeAddress", () => {
  it.each([
    ["images/a%20b.png", { path: "images/a b.png", fragment: undefined }],
    ["notes.md#set-up", { path: "notes.md", fragment: "set-up" }],
    ["notes.md?plain=1#caf%C3%A9", { path: "notes.md", fragment: "café" }],
    ["../up.md", { path: "../up.md", fragment: undefined }],
  ])("%s is relative", (address, expected) => {
    expect(relativeAddress(address)).toEqual(expected);
  });

  it.each([
    "",
    "#only-a-fragment",
    "?query",
    "/absolute/path.png",
    "//host/shared.png",
    "https://example.com/a.png",
    "mailto:me@example.org",
    "file:///etc/passwd",
    "bad%E0%A4escape.md",
    "nul%00.md",
  ])("%s is not", (address) => {
    expect(relativeAddress(address)).toBeUndefined();
  });
});

describe("resolveBeside", () => {
  it.each([
    ["logo.png", "/home/reader/project/logo.png"],
    ["./images/shot.png", "/home/reader/project/images/shot.png"],
    ["../common/a.png", "/home/reader/common/a.png"],
    ["../../../../../etc/x.png", "/etc/x.png"],
    ["a//b/./c.png", "/home/reader/project/a/b/c.png"],
    ["../../..", "/"],
  ])("%s beside the document is %s", (relative, expected) => {
    expect(resolveBeside(README, relative, "/")).toBe(expected);
  });

  it("keeps a drive where paths use backslashes", () => {
    expect(resolveBeside("C:\\docs\\a.md", "../../b.md", "\\")).toBe("C:\\b.md");
  });
});

describe("markdownLinkTarget", () => {
  it.each([
    ["CHANGELOG.md", { path: "/home/reader/project/CHANGELOG.md", fragment: undefined }],
    [
      "docs/Guide.MARKDOWN#install",
      { path: "/home/reader/project/docs/Guide.MARKDOWN", fragment: "install" },
    ],
    ["../other/Notes.Md", { path: "/home/reader/other/Notes.Md", fragment: undefined }],
  ])("%s opens a document", (href, expected) => {
    expect(markdownLinkTarget(href, README, "/")).toEqual(expected);
  });

  it.each(["notes.txt", "readme.md.bak", "#install", "https://example.com/a.md", "/abs/a.md"])(
    "%s opens none",
    (href) => {
      expect(markdownLinkTarget(href, README, "/")).toBeUndefined();
    },
  );
});

describe("documentImageAddress", () => {
  it("asks the host for a relative picture by its encoded path", () => {
    expect(documentImageAddress("images/my%20shot%23.png", README, "/")).toBe(
      "/.image/home/reader/project/images/my%20shot%23.png",
    );
    expect(documentImageAddress("../caf%C3%A9.svg", README, "/")).toBe(
      "/.image/home/reader/caf%C3%A9.svg",
    );
  });

  it.each(["https://example.com/a.png", "", "/abs.png", "#x"])("leaves %s as it is", (src) => {
    expect(documentImageAddress(src, README, "/")).toBe(src);
  });
});
