// Per-test bookkeeping: every home and program a test starts is stopped and
// removed after it, whatever the outcome. QUILLVIEW_E2E_KEEP=1 keeps the
// temporary folders for a look after a failure.

import { makeHome } from "./temp-home.mjs";
import { startApp } from "./app.mjs";

export function fixture(t) {
  const apps = [];
  const homes = [];
  t.after(async () => {
    for (const app of apps) await app.stop().catch(() => undefined);
    if (process.env.QUILLVIEW_E2E_KEEP) {
      for (const home of homes) t.diagnostic(`kept ${home.root}`);
      return;
    }
    for (const home of homes) home.remove();
  });
  return {
    makeHome(options) {
      const home = makeHome(options);
      homes.push(home);
      return home;
    },
    async startApp(options) {
      const app = await startApp(options);
      apps.push(app);
      return app;
    },
  };
}
