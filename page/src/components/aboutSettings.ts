// What the About dialog credits and links to; fixed when the program is built.
export const ABOUT_SETTINGS = {
  technologies: "Built with C++, GTK, WebKitGTK and React.",
  developmentTools: ["Claude"],
  creator: "corvexlab",
  website: "https://corvexlab.com/quillview",
  social: {
    service: "GitHub",
    handle: "corvexlab",
    profile: "https://github.com/corvexlab",
  },
  license: "MIT",
  donation: {
    service: "GitHub Sponsors",
    page: "https://github.com/sponsors/corvexlab",
  },
} as const;
