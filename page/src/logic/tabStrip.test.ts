import { describe, expect, test } from "vitest";
import { scrollToShow, sidewaysWheelDistance } from "./tabStrip";

describe("scrollToShow", () => {
  // A strip 300 wide, scrolled to 100: it shows 100 to 400.
  const view = { start: 100, width: 300 };
  test.each([
    ["a tab in view stays put", { start: 150, width: 80 }, 100],
    ["a tab filling the view exactly stays put", { start: 100, width: 300 }, 100],
    ["a tab cut at the left edge comes in from the left", { start: 60, width: 80 }, 60],
    ["a tab wholly to the left", { start: 0, width: 80 }, 0],
    ["a tab cut at the right edge comes in from the right", { start: 350, width: 80 }, 130],
    ["a tab wholly to the right", { start: 700, width: 80 }, 480],
    ["a tab wider than the strip shows its start", { start: 120, width: 500 }, 120],
    ["a part-pixel right edge rounds outwards", { start: 350.2, width: 80.5 }, 131],
    ["a part-pixel left edge rounds outwards", { start: 60.7, width: 80 }, 60],
  ])("%s", (_, item, expected) => {
    expect(scrollToShow(view, item)).toBe(expected);
  });
});

describe("sidewaysWheelDistance", () => {
  const PIXELS = 0;
  const LINES = 1;
  const PAGES = 2;
  test.each([
    ["a vertical turn in pixels", { deltaX: 0, deltaY: 53, deltaMode: PIXELS }, 53],
    ["a vertical turn upwards moves left", { deltaX: 0, deltaY: -53, deltaMode: PIXELS }, -53],
    ["a turn in lines", { deltaX: 0, deltaY: 3, deltaMode: LINES }, 120],
    ["a turn in pages moves a strip's width", { deltaX: 0, deltaY: 1, deltaMode: PAGES }, 300],
    ["a sideways swipe is the web view's own", { deltaX: 40, deltaY: 10, deltaMode: PIXELS }, 0],
    ["a diagonal swipe is left alone", { deltaX: 20, deltaY: -20, deltaMode: PIXELS }, 0],
    ["no movement", { deltaX: 0, deltaY: 0, deltaMode: PIXELS }, 0],
  ])("%s", (_, wheel, expected) => {
    expect(sidewaysWheelDistance(wheel, 300)).toBe(expected);
  });
});
