import { common, createLowlight } from "lowlight";
import { expect, test } from "vitest";

// The languages a fence may name, with the other names that select them. The
// highlighter is used with its defaults, which must be exactly this set.
const LANGUAGES: [string, string[]][] = [
  ["arduino", ["ino"]],
  ["bash", ["sh", "zsh"]],
  ["c", ["h"]],
  ["cpp", ["cc", "c++", "h++", "hpp", "hh", "hxx", "cxx"]],
  ["csharp", ["cs", "c#"]],
  ["css", []],
  ["diff", ["patch"]],
  ["go", ["golang"]],
  ["graphql", ["gql"]],
  ["ini", ["toml"]],
  ["java", ["jsp"]],
  ["javascript", ["js", "jsx", "mjs", "cjs"]],
  ["json", ["jsonc"]],
  ["kotlin", ["kt", "kts"]],
  ["less", []],
  ["lua", ["pluto"]],
  ["makefile", ["mk", "mak", "make"]],
  ["markdown", ["md", "mkdown", "mkd"]],
  ["objectivec", ["mm", "objc", "obj-c", "obj-c++", "objective-c++"]],
  ["perl", ["pl", "pm"]],
  ["php", []],
  ["php-template", []],
  ["plaintext", ["text", "txt"]],
  ["python", ["py", "gyp", "ipython"]],
  ["python-repl", ["pycon"]],
  ["r", []],
  ["ruby", ["rb", "gemspec", "podspec", "thor", "irb"]],
  ["rust", ["rs"]],
  ["scss", []],
  ["shell", ["console", "shellsession"]],
  ["sql", []],
  ["swift", []],
  ["typescript", ["ts", "tsx", "mts", "cts"]],
  ["vbnet", ["vb"]],
  ["wasm", []],
  ["xml", ["html", "xhtml", "rss", "atom", "xjb", "xsd", "xsl", "plist", "wsf", "svg"]],
  ["yaml", ["yml"]],
];

const highlighter = createLowlight(common);

test("the default grammars are the 37 languages of the table", () => {
  expect(highlighter.listLanguages().sort()).toEqual(LANGUAGES.map(([key]) => key).sort());
});

test.each(LANGUAGES)("%s is selected by its key and its other names", (key, aliases) => {
  for (const name of [key, key.toUpperCase(), ...aliases]) {
    expect(highlighter.registered(name), name).toBe(true);
  }
});

test.each(["haskell", "dockerfile", "no-highlight", "nohighlight", "javascipt"])(
  "%s is not recognised",
  (name) => {
    expect(highlighter.registered(name)).toBe(false);
  },
);
