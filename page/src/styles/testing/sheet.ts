import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import postcss from "postcss";
import type { Rule } from "postcss";

const folder = path.join(path.dirname(fileURLToPath(import.meta.url)), "..");

export const THEMES = ["dark", "light", "warm"] as const;
export type Theme = (typeof THEMES)[number];

// The sheet as the bundler sees it: every @import replaced by its file.
export function bundledSheet(file: string): string {
  return fs
    .readFileSync(path.join(folder, file), "utf8")
    .replace(/@import "\.\/([^"]+)";/g, (_, imported: string) => bundledSheet(imported));
}

const DARK_SELECTORS = [":root", '[data-theme="dark"]'];

/**
 * The style sheet read as its rules, for questions a DOM cannot answer without a layout: which
 * colour a rule gives in each theme. Custom properties resolve the way they do on the root
 * element, where the palettes are declared.
 */
export class Sheet {
  private readonly rules: Rule[] = [];

  constructor(css: string) {
    postcss.parse(css).walkRules((rule) => {
      this.rules.push(rule);
    });
  }

  /** The last value the sheet gives `property` in a rule that lists `selector` itself. */
  declared(selector: string, property: string): string | undefined {
    let value: string | undefined;
    for (const rule of this.rules) {
      if (!rule.selectors.includes(selector)) continue;
      rule.walkDecls(property, (declaration) => {
        value = declaration.value;
      });
    }
    return value;
  }

  /** Every selector that gives `property` a value, with the value. */
  declarations(property: string): { selector: string; value: string }[] {
    const found: { selector: string; value: string }[] = [];
    for (const rule of this.rules) {
      rule.walkDecls(property, (declaration) => {
        for (const selector of rule.selectors) found.push({ selector, value: declaration.value });
      });
    }
    return found;
  }

  /** The custom properties in force with `data-theme` set to `theme`. */
  palette(theme: Theme): Map<string, string> {
    const scopes =
      theme === "dark" ? DARK_SELECTORS : [...DARK_SELECTORS, `[data-theme="${theme}"]`];
    const properties = new Map<string, string>();
    for (const scope of scopes) {
      for (const rule of this.rules) {
        if (!rule.selectors.includes(scope)) continue;
        rule.walkDecls(/^--/, (declaration) => {
          properties.set(declaration.prop, declaration.value);
        });
      }
    }
    return properties;
  }

  /** `value` with every `var()` replaced from the theme's palette. */
  resolve(value: string, theme: Theme): string {
    const properties = this.palette(theme);
    const substitute = (text: string, depth: number): string => {
      if (depth > properties.size) throw new Error(`custom properties refer in a cycle: ${value}`);
      return text.replace(/var\((--[\w-]+)\)/g, (_, name: string) => {
        const found = properties.get(name);
        if (found === undefined) throw new Error(`${name} is not defined in the ${theme} palette`);
        return substitute(found, depth + 1);
      });
    };
    return substitute(value, 0);
  }

  /** The one colour in the value `selector` gives `property`, resolved for `theme`. */
  colour(selector: string, property: string, theme: Theme): string {
    const value = this.declared(selector, property);
    if (value === undefined) throw new Error(`no ${property} for ${selector}`);
    return onlyColour(this.resolve(value, theme), `${selector} ${property}`);
  }

  /** A custom property's colour in `theme`. */
  propertyColour(name: string, theme: Theme): string {
    return onlyColour(this.resolve(`var(${name})`, theme), name);
  }
}

function onlyColour(value: string, what: string): string {
  const colours = value.match(/#[0-9a-f]{3,8}\b/gi) ?? [];
  if (colours.length !== 1) throw new Error(`${what} is not one colour: ${value}`);
  return colours[0];
}

export const appSheet = () => new Sheet(bundledSheet("app.css"));
