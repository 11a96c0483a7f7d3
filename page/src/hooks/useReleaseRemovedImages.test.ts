// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { releaseRemovedImages } from "./useReleaseRemovedImages";

// Observers report after the task that changed the tree.
const observed = () => new Promise((resolve) => setTimeout(resolve, 0));

function page(html: string) {
  const root = document.createElement("div");
  root.innerHTML = html;
  document.body.append(root);
  const stop = releaseRemovedImages(root);
  return { root, stop, image: (id: string) => document.getElementById(id) ?? detached.get(id)! };
}

// Removed elements, kept by id so the test can look at them after removal.
const detached = new Map<string, Element>();
function remove(element: Element) {
  for (const named of [element, ...element.querySelectorAll("[id]")]) {
    if (named.id) detached.set(named.id, named);
  }
  element.remove();
}

afterEach(() => {
  document.body.innerHTML = "";
  detached.clear();
});

describe("releaseRemovedImages", () => {
  it("takes the address off every image that leaves, alone or inside what leaves", async () => {
    const { root, image } = page(
      '<p id="alone-holder"><img id="alone" src="a.png"></p>' +
        '<section id="piece"><p><img id="deep" src="b.png"><img id="deeper" src="c.png"></p></section>' +
        '<p><img id="stays" src="d.png"></p>',
    );
    remove(image("alone"));
    remove(root.querySelector("#piece")!);
    await observed();

    expect(image("alone").hasAttribute("src")).toBe(false);
    expect(image("deep").hasAttribute("src")).toBe(false);
    expect(image("deeper").hasAttribute("src")).toBe(false);
    expect(image("stays").getAttribute("src")).toBe("d.png");
  });

  it("gives the address back to an image put back later, as the footnote section is", async () => {
    const { root, image } = page(
      '<section id="notes"><p><img id="note" src="n.png"></p></section>',
    );
    const section = root.querySelector("#notes")!;
    remove(section);
    await observed();
    expect(image("note").hasAttribute("src")).toBe(false);

    root.append(section);
    await observed();
    expect(image("note").getAttribute("src")).toBe("n.png");
  });

  it("leaves an image alone that was moved, and one emptied out after the observer stopped", async () => {
    const { root, stop, image } = page(
      '<p id="from"><img id="moved" src="a.png"></p><p id="to"></p><p><img id="late" src="b.png"></p>',
    );
    root.querySelector("#to")!.append(image("moved"));
    await observed();
    expect(image("moved").getAttribute("src")).toBe("a.png");

    stop();
    remove(image("late"));
    await observed();
    expect(image("late").getAttribute("src")).toBe("b.png");
  });
});
