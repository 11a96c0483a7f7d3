import type { ReactNode } from "react";
import { ABOUT_SETTINGS } from "./aboutSettings";
import { Dialog } from "./Dialog";
import { ExternalLink } from "./ExternalLink";

interface AboutDialogProps {
  onClose: () => void;
}

function AboutSection({ caption, children }: { caption: string; children: ReactNode }) {
  return (
    <div className="about-section">
      <strong>{caption}</strong>
      <p>{children}</p>
    </div>
  );
}

const CREDITS_STYLE = { fontSize: "11px", color: "var(--text-secondary)", marginTop: "8px" };

export function AboutDialog({ onClose }: AboutDialogProps) {
  const settings = ABOUT_SETTINGS;
  return (
    <Dialog title="About quillview" bodyClassName="about-body" onClose={onClose}>
      <div className="about-icon">M</div>
      <h3>quillview v1.0.1</h3>
      <p>Lightweight Markdown reader for Windows. {settings.technologies}</p>
      <p style={CREDITS_STYLE}>AI assisted development — {settings.developmentTools.join(" + ")}</p>
      <AboutSection caption="Creator">{settings.creator}</AboutSection>
      <AboutSection caption="Website">
        <ExternalLink address={settings.website}>{settings.website}</ExternalLink>
      </AboutSection>
      <AboutSection caption={settings.social.service}>
        <ExternalLink address={settings.social.profile}>@{settings.social.handle}</ExternalLink>
      </AboutSection>
      <AboutSection caption="License">{settings.license}</AboutSection>
      <div className="about-support">
        <p>QuillView gratis dan open-source.</p>
        <p>Jika aplikasi ini bermanfaat, dukung pengembang agar terus berinovasi:</p>
        <p>
          <ExternalLink address={settings.donation.page} className="support-link">
            ☕ Dukung via {settings.donation.service}
          </ExternalLink>
        </p>
      </div>
    </Dialog>
  );
}
