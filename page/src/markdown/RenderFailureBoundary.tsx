import { Component, type ReactNode } from "react";
import { textChunks } from "./textChunks";

interface RenderFailureBoundaryProps {
  text: string;
  children: ReactNode;
}

interface RenderFailureBoundaryState {
  failed: boolean;
  text: string;
}

export const RENDER_FAILURE_MESSAGE =
  "This document could not be rendered; its text is shown as is.";

// The text goes in blocks of this size, so that the web view lays out only
// the ones near the screen: a text of many megabytes, perhaps on one line,
// would otherwise hold the window for many seconds.
const TEXT_CHUNK_SIZE = 32 * 1024;

// A document that breaks the renderer must not blank the window: its text is
// shown plainly instead. The failure belongs to one text only, so a new text
// gets a fresh attempt.
export class RenderFailureBoundary extends Component<
  RenderFailureBoundaryProps,
  RenderFailureBoundaryState
> {
  state: RenderFailureBoundaryState = { failed: false, text: this.props.text };

  static getDerivedStateFromProps(
    props: RenderFailureBoundaryProps,
    state: RenderFailureBoundaryState,
  ): Partial<RenderFailureBoundaryState> | null {
    return props.text === state.text ? null : { failed: false, text: props.text };
  }

  static getDerivedStateFromError(): Partial<RenderFailureBoundaryState> {
    return { failed: true };
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <>
        <p className="render-failure">{RENDER_FAILURE_MESSAGE}</p>
        <pre className="render-failure-text">
          {textChunks(this.props.text, TEXT_CHUNK_SIZE).map((chunk, index) => (
            <span key={index} className="text-chunk">
              {chunk}
            </span>
          ))}
        </pre>
      </>
    );
  }
}
