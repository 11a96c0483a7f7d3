import { Component, type ReactNode } from "react";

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
        <pre className="render-failure-text">{this.props.text}</pre>
      </>
    );
  }
}
