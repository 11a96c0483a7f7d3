// A little of everything the parser meets in a real document, rendered once
// by a fresh worker so that the engine has compiled the renderer before the
// first large document arrives.
export const warmUpText = `# Heading

Setext heading
--------------

A paragraph with *emphasis*, **strong**, ~~struck~~, \`code\`, a [link](https://example.com "title"),
a [reference][ref], an ![image](https://example.com/a.png), <https://example.com>, www.example.com,
someone@example.com and a footnote.[^note]

> A quote with a list:
> - item one
> - item two

1. First
2. Second
   - [ ] open task
   - [x] done task

| Left | Centre | Right |
| :--- | :----: | ----: |
| a    |   b    |     c |

\`\`\`js
const answer = (value) => value * 2; // a comment
\`\`\`

\`\`\`python
def answer(value):
    return value * 2
\`\`\`

<div>raw html</div>

---

[ref]: https://example.com/ref "Reference"
[^note]: The footnote's text.
`;
