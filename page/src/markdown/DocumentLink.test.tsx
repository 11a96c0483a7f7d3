// @vitest-environment jsdom
import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { openWithSystem } from "../host/loadOpener";
import { DocumentLink } from "./DocumentLink";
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

  test.each([
    ["https://example.com/a"],
    ["mailto:me@example.org"],
    ["#user-content-fn-1"],
    ["notes.md"],
  ])("one click on %s makes one request and never navigates", (href) => {
    const { container } = render(<DocumentLink href={href}>x</DocumentLink>);
    const event = click(container.querySelector("a")!);
    expect(event.defaultPrevented).toBe(true);
    expect(vi.mocked(openWithSystem).mock.calls).toEqual([[href]]);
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

  test("footnote links go through it too", () => {
    const body = renderDocument("a[^n]\n\n[^n]: note");
    for (const link of body.querySelectorAll("a")) click(link);
    expect(vi.mocked(openWithSystem).mock.calls).toEqual([
      ["#user-content-fn-n"],
      ["#user-content-fnref-n"],
    ]);
  });
});
