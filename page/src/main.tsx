import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { ReaderApp } from "./ReaderApp";
import "./styles/app.css";

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <ReaderApp />
  </StrictMode>,
);
