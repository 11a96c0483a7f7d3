// Memory of a program together with every process it started (for QuillView:
// the web view's WebKitWebProcess and WebKitNetworkProcess, and whatever
// sandbox helpers sit between them), found through the parent links in
// /proc/<pid>/stat.

import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";

// The fields of /proc/<pid>/stat after the command name, which is
// parenthesised and may itself hold spaces and parentheses.
function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "latin1");
  const close = stat.lastIndexOf(")");
  return {
    name: stat.slice(stat.indexOf("(") + 1, close),
    // fields[0] is the state (field 3 of the manual page).
    fields: stat.slice(close + 2).split(" "),
  };
}

function parentLinks() {
  const links = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const { name, fields } = statFields(entry);
      links.push({ pid: Number(entry), ppid: Number(fields[1]), name });
    } catch {
      // Ended while the folder was listed.
    }
  }
  return links;
}

// The process and all its descendants, each as { pid, ppid, name }.
export function processTree(rootPid) {
  const links = parentLinks();
  const tree = links.filter((link) => link.pid === rootPid);
  for (let i = 0; i < tree.length; i += 1) {
    for (const link of links) if (link.ppid === tree[i].pid) tree.push(link);
  }
  return tree;
}

// Pss and Rss in kB from /proc/<pid>/smaps_rollup; null once the process is gone.
export function processMemory(pid) {
  let text;
  try {
    text = readFileSync(`/proc/${pid}/smaps_rollup`, "latin1");
  } catch {
    return null;
  }
  const field = (label) => Number(new RegExp(`^${label}:\\s+(\\d+) kB`, "m").exec(text)?.[1] ?? 0);
  return { pssKb: field("Pss"), rssKb: field("Rss") };
}

// Sums over the tree. Pss shares each page among the processes that map it,
// so its sum is the tree's real footprint; the Rss sum counts shared
// libraries once per process and is given for comparison only.
export function treeMemory(rootPid) {
  const processes = [];
  for (const process of processTree(rootPid)) {
    const memory = processMemory(process.pid);
    if (memory) processes.push({ ...process, ...memory });
  }
  return {
    processes,
    pssKb: processes.reduce((sum, process) => sum + process.pssKb, 0),
    rssKb: processes.reduce((sum, process) => sum + process.rssKb, 0),
  };
}

let clockTicksPerSecond;

function ticksPerSecond() {
  clockTicksPerSecond ??= Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));
  return clockTicksPerSecond;
}

export const ticksToMs = (ticks) => (ticks * 1000) / ticksPerSecond();

// User and system CPU time used so far by the tasks at `paths` under /proc
// (a process, or one thread as <pid>/task/<tid>), in milliseconds.
function cpuMs(paths) {
  let ticks = 0;
  for (const path of paths) {
    try {
      const { fields } = statFields(path);
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // Ended meanwhile.
    }
  }
  return ticksToMs(ticks);
}

// Every thread of the web processes in the tree, by "pid/tid", with its name
// and the user and system clock ticks it has used.
export function webThreads(rootPid) {
  const threads = new Map();
  for (const { pid, name } of processTree(rootPid)) {
    if (!name.startsWith("WebKitWebProces")) continue;
    let tids;
    try {
      tids = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tids) {
      try {
        const thread = statFields(`${pid}/task/${tid}`);
        threads.set(`${pid}/${tid}`, {
          name: thread.name,
          ticks: Number(thread.fields[11]) + Number(thread.fields[12]),
        });
      } catch {
        // Ended meanwhile.
      }
    }
  }
  return threads;
}

// CPU time used so far by the process and its descendants, in milliseconds.
export function treeCpuMs(rootPid) {
  return cpuMs(processTree(rootPid).map(({ pid }) => pid));
}

// CPU time used so far by the web processes in the tree, in milliseconds:
// all of their threads, or (`pageThread`) only the main thread of each,
// where the page's script, style and layout run (the rest is the workers',
// the compilers' and the collector's).
export function webCpuMs(rootPid, { pageThread = false } = {}) {
  return cpuMs(
    processTree(rootPid)
      .filter(({ name }) => name.startsWith("WebKitWebProces"))
      .map(({ pid }) => (pageThread ? `${pid}/task/${pid}` : pid)),
  );
}

// When the process started, in milliseconds since boot, in steps of one
// clock tick (10 ms where CLK_TCK is 100).
export function startSinceBootMs(pid) {
  return (Number(statFields(pid).fields[19]) * 1000) / ticksPerSecond();
}

// Milliseconds since boot now, from /proc/uptime (10 ms steps); both this and
// the start time above count on the boot-time clock.
export function uptimeMs() {
  return Number(readFileSync("/proc/uptime", "latin1").split(" ")[0]) * 1000;
}
