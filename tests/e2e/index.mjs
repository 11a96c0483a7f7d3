// The end-to-end harness in one import.
export { App, PAGE_ORIGIN, startApp } from "./lib/app.mjs";
export { fixture } from "./lib/fixture.mjs";
export {
  FILE_DIALOG_TITLE,
  FOLDER_DIALOG_TITLE,
  findWindows,
  waitForWindow,
} from "./lib/file-dialog.mjs";
export { openerLog, registerOpenerHandler } from "./lib/opener-handler.mjs";
export { makeHome, programBinary } from "./lib/temp-home.mjs";
export { sleep, waitFor } from "./lib/wait.mjs";
export { Key } from "./lib/webdriver.mjs";
