import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

function Placeholder() {
  return <div className="app">quillview</div>;
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Placeholder />
  </StrictMode>,
);
