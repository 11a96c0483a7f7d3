import { vi } from "vitest";
import { invoke } from "../host/bridge";
import { open } from "../host/dialog";
import type { OpenDialogOptions } from "../host/dialog";
import type { HostEvent } from "../host/hostEvents";

// A scripted stand-in for the host behind the bridge and the dialog service. Test files mock
// "../host/bridge" and "../host/dialog" with bare vi.fn() and then install this on them.

interface HeldRead {
  path: string;
  resolve: (content: string) => void;
  reject: (error: string) => void;
}

export interface FakeHost {
  files: Map<string, string>;
  folders: Map<string, string[]>;
  samplePath: string | null;
  /** Answers of the dialog service, taken in order; null stands for a cancelled dialog. */
  dialogAnswers: (string | null)[];
  /** While true, reads wait in `heldReads` until a test answers them. */
  holdReads: boolean;
  heldReads: HeldRead[];
  /** Every call of a host command, in order of arrival. */
  calls: { command: string; args: Record<string, unknown> }[];
  dialogOptions: OpenDialogOptions[];
  readsOf(path: string): number;
  /** Hands the page host events, as the host does when documents come from outside. */
  pushEvents(events: HostEvent[]): void;
}

export function installFakeHost(): FakeHost {
  const pendingEvents: HostEvent[] = [];
  let takeEvents: ((events: HostEvent[]) => void) | null = null;
  const deliverEvents = () => {
    if (!takeEvents || pendingEvents.length === 0) return;
    const take = takeEvents;
    takeEvents = null;
    take(pendingEvents.splice(0));
  };
  const host: FakeHost = {
    files: new Map(),
    folders: new Map(),
    samplePath: null,
    dialogAnswers: [],
    holdReads: false,
    heldReads: [],
    calls: [],
    dialogOptions: [],
    readsOf: (path) =>
      host.calls.filter((call) => call.command === "read_md_file" && call.args.path === path)
        .length,
    pushEvents(events) {
      pendingEvents.push(...events);
      deliverEvents();
    },
  };

  const answer = (command: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    host.calls.push({ command, args });
    switch (command) {
      case "read_md_file": {
        const path = String(args.path);
        if (host.holdReads) {
          return new Promise<string>((resolve, reject) =>
            host.heldReads.push({ path, resolve, reject }),
          );
        }
        const content = host.files.get(path);
        return content === undefined
          ? Promise.reject("No such file or directory (os error 2)")
          : Promise.resolve(content);
      }
      case "get_file_list": {
        const listing = host.folders.get(String(args.path));
        return listing ? Promise.resolve(listing) : Promise.reject("Not a directory (os error 20)");
      }
      case "get_sample_path":
        return host.samplePath === null
          ? Promise.reject("the welcome document is missing")
          : Promise.resolve(host.samplePath);
      case "exit_app":
      case "watch_documents":
      case "report_open_failure":
      case "set_zoom_level":
      case "toggle_full_screen":
        return Promise.resolve(null);
      case "take_host_events":
        return new Promise<HostEvent[]>((resolve) => {
          takeEvents = resolve;
          deliverEvents();
        });
      default:
        return Promise.reject(`unknown command ${command}`);
    }
  };
  vi.mocked(invoke).mockImplementation(answer as typeof invoke);

  vi.mocked(open).mockImplementation((options) => {
    host.dialogOptions.push(options);
    return Promise.resolve(host.dialogAnswers.shift() ?? null);
  });

  return host;
}
