// @vitest-environment jsdom
import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { openWithSystem } from "../host/loadOpener";
import { DocumentLink } from "./DocumentLink";
import { DocumentLinksContext, type DocumentLinks } from "./documentLinks";
import { renderDocument } from "./testSupport/renderInDom";

vi.mock("../host/loadOpener", () => ({ openWithSystem: vi.fn() }));

beforeEach(() => vi.mocked(openWithSystem).mockClear());
afterEach(cleanup);

function click(link: Element) {
  const event = new MouseEvent("click", { bubbles: true, cancelable: true });
  link.dispatchEvent(event);
  return event;
}

describe("DocumentLink", () => {
  test("renders only the address, target, rel and content", () => {
    const { container } = render(
      <DocumentLink href="https://example.com">
        <em>site</em>
      </DocumentLink>,
    );
    expect(container.innerHTML).toBe(
      '<a href="https://example.com" target="_blank" rel="noopener noreferrer"><em>site</em></a>',
    );
  });

  test.each([["https://example.com/a"], ["mailto:me@example.org"]])(
    "one click on %s makes one request and never navigates",
    (href) => {
      const { container } = render(<DocumentLink href={href}>x</DocumentLink>);
      const event = click(container.querySelector("a")!);
      expect(event.defaultPrevented).toBe(true);
      expect(vi.mocked(openWithSystem).mock.calls).toEqual([[href]]);
    },
  );

  function withLinks(href: string) {
    const links: DocumentLinks = {
      documentPath: "/docs/guide/README.md",
      separator: "/",
      goToFragment: vi.fn(),
      openDocument: vi.fn(),
    };
    const { container } = render(
      <DocumentLinksContext.Provider value={links}>
        <DocumentLink href={href}>x</DocumentLink>
      </DocumentLinksContext.Provider>,
    );
    const event = click(container.querySelector("a")!);
    expect(event.defaultPrevented).toBe(true);
    return links;
  }

  test.each([
    { href: "#install", fragment: "install" },
    { href: "#user-content-fn-1", fragment: "user-content-fn-1" },
    { href: "#caf%C3%A9", fragment: "café" },
  ])("$href goes to its place in the document, not to the system", ({ href, fragment }) => {
    const links = withLinks(href);
    expect(links.goToFragment).toHaveBeenCalledWith(fragment);
    expect(openWithSystem).not.toHaveBeenCalled();
  });

  test.each([
    { href: "CHANGELOG.md", path: "/docs/guide/CHANGELOG.md", fragment: undefined },
    { href: "../notes/Plan.MARKDOWN#next", path: "/docs/notes/Plan.MARKDOWN", fragment: "next" },
    { href: "my%20notes.md", path: "/docs/guide/my notes.md", fragment: undefined },
  ])("$href opens the document beside it", ({ href, path, fragment }) => {
    const links = withLinks(href);
    expect(links.openDocument).toHaveBeenCalledWith(path, fragment);
    expect(openWithSystem).not.toHaveBeenCalled();
  });

  test.each(["notes.txt", "images/shot.png", "notes.md", "#top"])(
    "%s does nothing without a shown document, and never reaches the system",
    (href) => {
      const { container } = render(<DocumentLink href={href}>x</DocumentLink>);
      expect(click(container.querySelector("a")!).defaultPrevented).toBe(true);
      expect(openWithSystem).not.toHaveBeenCalled();
    },
  );

  test("another relative address does nothing beside a document", () => {
    const links = withLinks("notes.txt");
    expect(links.openDocument).not.toHaveBeenCalled();
    expect(links.goToFragment).not.toHaveBeenCalled();
    expect(openWithSystem).not.toHaveBeenCalled();
  });

  test("each click is its own request", () => {
    const { container } = render(<DocumentLink href="https://example.com">x</DocumentLink>);
    const link = container.querySelector("a")!;
    fireEvent.click(link);
    fireEvent.click(link);
    expect(openWithSystem).toHaveBeenCalledTimes(2);
  });

  test("an empty address does nothing", () => {
    const { container } = render(<DocumentLink href="">x</DocumentLink>);
    const event = click(container.querySelector("a")!);
    expect(event.defaultPrevented).toBe(true);
    expect(openWithSystem).not.toHaveBeenCalled();
  });

  test.each([
    ["a filtered link", "[run](javascript:alert(1))", []],
    ["a web link", "[site](https://example.com/x)", [["https://example.com/x"]]],
    ["an extended autolink", "visit www.example.com", [["http://www.example.com"]]],
  ])("clicking %s in a rendered document", (_, text, calls) => {
    const link = renderDocument(text).querySelector("a")!;
    const event = click(link);
    expect(event.defaultPrevented).toBe(true);
    expect(vi.mocked(openWithSystem).mock.calls).toEqual(calls);
  });

  test("footnote links go through it too, and stay in the page", () => {
    const body = renderDocument("a[^n]\n\n[^n]: note");
    const events = [...body.querySelectorAll("a")].map(click);
    expect(events.map((event) => event.defaultPrevented)).toEqual([true, true]);
    expect(openWithSystem).not.toHaveBeenCalled();
  });
});
