// The bridge: the contract with the program — the functions console/web.cpp and web_main.cpp
// call (Module.page) and the program's exported calls, queued one after the other — and
// window.waitline for tests and tools. It owns what the program says of itself (waiting, ended,
// paused, echo, bells) and starts the page: every other module is wired from here. The program
// itself (waitline.js and its WebAssembly) starts as soon as it is loaded.

import { PROMPT_ROW, elementsOf, fitScreen, showCells, shown, startScreen } from "./screen.mjs";
import { allTaken, dropKeys, keyDelays, queueKey, setWaiting, setZones, startKeys, stopKeys,
         takeKey } from "./keys.mjs";
import { dataSet, keepFile, keepPrintout, keepSwitch, keptFile, keptSwitch, note, openedFile, print,
         printout, startStorage } from "./storage.mjs";
import { announce, outputLine, speak, startReader } from "./reader.mjs";
import { networkText, startPanels, stopPanels } from "./panels.mjs";

const LONG_RUN_SLICE_MS = 10;  // a slice of a long run: the page and the program run between two

const ANIMATIONS_KEY = "waitline-animations";  // the switch kept: "on" or "off"

const el = elementsOf(["screen", "ended", "bar", "pause", "echo-mark", "open-data-set",
                       "new-data-set", "animations"]);

const program = {
  waiting: false,  // the program waits for a key
  ended: false,
  held: false,     // the output is held (Ctrl-S, Pause)
  echo: false,     // the printer echo is on (Ctrl-P)
  bells: 0,
  firstShown: null,  // when the title screen was first shown
  calls: Promise.resolve(),  // the calls, one after the other
  callArgs: [],      // the command line of the call running
  callOutput: null,  // { status, out, err, chart } once it is done
  networkText: "",   // the network file's text of the network call running
};
// The calls can be made once the program's runtime is up (it is asleep in its first key wait
// by the time this resolves).
let runtimeUp;
const runtimeReady = new Promise((resolve) => { runtimeUp = resolve; });

// ---- what the program tells the page --------------------------------------------------------

function show(cells, cursorRow, cursorColumn, cursorShown) {
  showCells(cells, cursorRow, cursorColumn, cursorShown);
  if (program.firstShown === null && shown.rows[PROMPT_ROW].includes("Highlight actions")) {
    program.firstShown = performance.now();  // since the page began to load
  }
}

function status(held, echo) {
  if (held !== program.held) announce(held ? "Paused" : "Resumed");
  if (echo !== program.echo) announce(echo ? "Printer echo on" : "Printer echo off");
  program.held = held;
  program.echo = echo;
  el.pause.textContent = held ? "Resume" : "Pause";
  el.echoMark.hidden = !echo;
}

function waiting(now) {
  program.waiting = now;
  setWaiting(now);
  if (now) speak();
}

let audio = null;
function bell() {
  program.bells++;
  try {
    audio = audio || new AudioContext();
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    gain.gain.value = 0.05;
    tone.frequency.value = 800;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.1);
  } catch (error) {
    // No sound to be had: the bell stays silent.
  }
}

function end() {
  program.ended = true;
  stopKeys();
  window.removeEventListener("resize", fitScreen);
  if (audio) audio.close();
  keepPrintout();
  el.screen.hidden = true;
  el.ended.hidden = false;
  for (const button of [el.pause, el.openDataSet, el.newDataSet]) button.disabled = true;
  stopPanels();
  el.ended.focus();  // the focus was on the screen, now gone
  announce("Waitline has ended.");
}

// ---- the Animations switch ------------------------------------------------------------------
// Off (and, unless switched on, with reduced motion asked for) the program's animations and
// scrolling reports run at once to their last screen, and nothing blinks.

function setAnimations(on) {
  el.animations.setAttribute("aria-checked", String(on));
  el.animations.querySelector(".switch-state").textContent = on ? "on" : "off";
  document.body.classList.toggle("still", !on);
  runtimeReady.then(() => { if (!program.ended) Module._waitline_set_paced(on ? 1 : 0); });
}

function startAnimations() {
  const kept = keptSwitch(ANIMATIONS_KEY);
  const reduced = window.matchMedia("(prefers-reduced-motion: reduce)").matches;
  setAnimations(kept === null ? !reduced : kept === "on");
  el.animations.addEventListener("click", () => {
    const on = el.animations.getAttribute("aria-checked") !== "true";
    keepSwitch(ANIMATIONS_KEY, on);
    setAnimations(on);
    announce(on ? "Animations on" : "Animations off: they run at once to their last screen");
  });
}

// ---- the calls into the program -------------------------------------------------------------
// Each call runs between the program's key waits (it is asleep then) and leaves the program's
// state as it was; a long run goes in slices of LONG_RUN_SLICE_MS with the page and the program
// running between them.

// Queues a call after those before it; a Promise of what `work` gives.
function queueCall(work) {
  const run = () => runtimeReady.then(() => {
    if (program.ended) throw new Error("Waitline has ended: reload the page to call it again.");
    return work();
  });
  const done = program.calls.then(run, run);
  program.calls = done.catch(() => {});
  return done;
}

// A form on its command line (its option first): a Promise of { status, out, err, chart }.
const runForm = (args) => {
  program.callArgs = args;
  program.callOutput = null;
  Module._waitline_call();
  return program.callOutput;
};
const callForm = (args) => queueCall(() => runForm(args));

// A task that runs as soon as the page has handled what is waiting (a message to itself, which
// no browser holds back as it holds back nested timers).
const channel = new MessageChannel();
const soon = [];
channel.port1.onmessage = () => soon.shift()();
const runSoon = (task) => {
  soon.push(task);
  channel.port2.postMessage(null);
};

// A long run (--steady) on this instance, in slices, `progress` told the share done after each,
// stopped between two slices once `stopped()`: a Promise of { status, out, err, chart }, or
// null when stopped. The long runs of a network, and any where the browser gives the page no
// worker.
const runLongRunHere = (args, progress = () => {}, stopped = () => false) => new Promise((resolve, reject) => {
  program.callArgs = args;
  program.callOutput = null;
  Module._waitline_long_run_begin();
  const slice = () => {
    if (program.ended) {
      reject(new Error("Waitline has ended: reload the page to call it again."));
      return;
    }
    if (stopped()) {
      resolve(null);
      return;
    }
    try {
      progress(Module._waitline_long_run_advance(LONG_RUN_SLICE_MS));
    } catch (error) {
      reject(error);
      return;
    }
    if (program.callOutput) resolve(program.callOutput);
    else runSoon(slice);
  };
  slice();
});
const callLongRunHere = (args, progress, stopped) => queueCall(() => runLongRunHere(args, progress, stopped));

// A network form (--solve or --steady with --network FILE) on the network file's `text`, which
// the program writes to the file the network panel names before the call: a Promise of
// { status, out, err, chart }; a --steady run goes in slices, `progress` told the share done.
const callNetwork = (args, text, progress) => queueCall(() => {
  program.networkText = text;
  return args[0] === "--steady" ? runLongRunHere(args, progress) : runForm(args);
});

// ---- the worker: a second instance of the program -------------------------------------------
// It runs what would change the program's state (--report loads its data set into the record and
// drives the menu) or keep the page busy (the long runs), one message after another. Stop ends
// it at once, and the next call starts a new one.

// A long run of several replications may also go in parts, each on a worker of its own (the
// first worker and helpers started beside it, as many as the run's --threads and the browser's
// cores allow), and the first worker makes the run's output of all their results: the same
// output, byte for byte, as the run in one part.
//
// What a worker runs before the program's script (it is made from this function's text, so it
// uses nothing outside it): the program's Module without its main, and the messages it takes:
// { kind: "dataSet", text }, { id, kind: "call", args }, { id, kind: "longRun", args },
// { id, kind: "parts", args, cores } (how many parts the run may go in), { id, kind: "longRunPart",
// args, part, parts } (its output: the part's results, bytes) and { id, kind: "combine", args,
// parts } (the bytes of all the parts' results in their order); it answers { id, progress }
// during a long run and { id, output } at the end of each call.
function workerMain() {
  const SLICE_MS = 50;  // between two words of progress
  let up;
  const ready = new Promise((resolve) => { up = resolve; });
  const page = {
    callArgs: [], output: null, callDone: (output) => { page.output = output; },
    part: null, partDone: (bytes) => { page.part = bytes; },  // a part's results, at its end
    parts: null,  // the results of all the parts, for the run's output
  };
  // the program's WebAssembly, which the page sends first: { kind: "program", wasm }, its
  // compiled Module (or, where a browser cannot hand one over, its bytes)
  let given;
  const wasm = new Promise((resolve) => { given = resolve; });
  self.Module = {
    noInitialRun: true, page, onRuntimeInitialized: () => up(), print: () => {}, printErr: () => {},
    instantiateWasm: (imports, receive) => {
      wasm.then((program) => WebAssembly.instantiate(program, imports).then((made) => (made instanceof WebAssembly.Instance
        ? receive(made, program) : receive(made.instance, made.module))))
        .catch((error) => setTimeout(() => { throw error; }));  // as the worker's error
      return {};
    },
  };
  const call = (run, args) => {
    page.callArgs = args;
    page.output = null;
    run();
    return page.output;
  };
  self.onmessage = ({ data }) => data.kind === "program" ? given(data.wasm) : ready.then(() => {
    const program = self.Module;
    if (data.kind === "dataSet") call(program._waitline_use_data_set, [data.text]);
    else if (data.kind === "call") self.postMessage({ id: data.id, output: call(program._waitline_call, data.args) });
    else if (data.kind === "parts") {
      page.callArgs = data.args;
      self.postMessage({ id: data.id, output: program._waitline_long_run_parts(data.cores) });
    } else if (data.kind === "longRun" || data.kind === "longRunPart") {
      page.part = null;
      if (data.kind === "longRun") call(program._waitline_long_run_begin, data.args);
      else call(() => program._waitline_long_run_part_begin(data.part, data.parts), data.args);
      while (!page.output && !page.part) {
        self.postMessage({ id: data.id, progress: program._waitline_long_run_advance(SLICE_MS) });
      }
      if (page.part) self.postMessage({ id: data.id, output: page.part }, [page.part.buffer]);
      else self.postMessage({ id: data.id, output: page.output });
    } else if (data.kind === "combine") {
      page.parts = data.parts;
      self.postMessage({ id: data.id, output: call(program._waitline_long_run_combine, data.args) });
    }
  });
}

// ---- the program's WebAssembly --------------------------------------------------------------
// It comes gzip-compressed, a third of its size: index.html fetches waitline.wasm.gz beside it,
// waitline.html carries it as base64 (#waitline-wasm). The browser's DecompressionStream unpacks
// it, once, for this instance and each worker; a server that sends the file with
// Content-Encoding: gzip has unpacked it already.
function programBinary() {
  const inline = document.getElementById("waitline-wasm");
  const packed = inline
    ? Promise.resolve(Uint8Array.from(atob(inline.textContent), (c) => c.charCodeAt(0)))
    : fetch("waitline.wasm.gz", { credentials: "same-origin" }).then((response) => {
      if (!response.ok) throw new Error(`waitline.wasm.gz: ${response.status} ${response.statusText}`);
      return response.arrayBuffer();
    }).then((buffer) => new Uint8Array(buffer));
  return packed.then((bytes) => (bytes[0] === 0x1f && bytes[1] === 0x8b
    ? new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer()
    : bytes.buffer));
}
let programWasm = null;  // the Promise of its bytes, made when the program's script asks for them
const programBytes = () => (programWasm ||= programBinary());
// It is compiled once, into a WebAssembly.Module that this instance and every worker share (a
// worker is handed the Module, not the bytes), so that a worker starts without compiling, and
// the code the browser optimises for one runs in all.
let programCompiled = null;
const programModule = () => (programCompiled ||= programBytes().then((bytes) => WebAssembly.compile(bytes)));

const MOST_WORKERS = 8;  // the most workers a long run goes on (each holds an instance)

const worker = {
  instance: null,   // the Worker, once started
  helpers: [],      // the workers started beside it for the parts of a long run
  refused: false,   // the browser gives no worker: the long runs run on this instance
  next: 1,          // the id of the next call
  pending: new Map(),  // id -> { resolve, reject, progress }
};

function startWorker() {
  const script = document.getElementById("waitline-program");
  const source = script.src ? `importScripts(${JSON.stringify(script.src)});` : script.textContent;
  const prelude = `(${workerMain.toString()})();\n`;
  const url = URL.createObjectURL(new Blob([prelude, source], { type: "text/javascript" }));
  const instance = new Worker(url);
  URL.revokeObjectURL(url);
  programModule().then((module) => {
    try {
      instance.postMessage({ kind: "program", wasm: module });
    } catch (error) {
      // a browser that cannot hand a Module over: the bytes, which the worker compiles
      programBytes().then((bytes) => instance.postMessage({ kind: "program", wasm: bytes }));
    }
  }, () => {});
  instance.onmessage = ({ data }) => {
    const call = worker.pending.get(data.id);
    if (!call) return;
    if ("progress" in data) call.progress(data.progress);
    else {
      worker.pending.delete(data.id);
      call.resolve(data.output);
    }
  };
  instance.onerror = (event) => {
    event.preventDefault();
    endWorker(new Error(`The page's second instance of Waitline stopped: ${event.message || "it could not start"}.`));
  };
  return instance;
}

// Ends the workers, and every call they had with `error` (null: resolved as stopped, with null).
function endWorker(error) {
  for (const instance of [worker.instance, ...worker.helpers]) if (instance) instance.terminate();
  worker.instance = null;
  worker.helpers = [];
  for (const call of worker.pending.values()) {
    if (error) call.reject(error);
    else call.resolve(null);
  }
  worker.pending.clear();
}

// A message to the worker (started if need be), with the page's data set as it stands handed
// over first: a Promise of its output, or of null once stopped.
function workerCall(message, progress = () => {}) {
  return runtimeReady.then(() => {
    if (!worker.instance) worker.instance = startWorker();
    worker.instance.postMessage({ kind: "dataSet", text: dataSet() });
    return post(worker.instance, message, progress);
  });
}

// A message to a worker that is running: a Promise of its output, or of null once stopped.
const post = (instance, message, progress = () => {}) => new Promise((resolve, reject) => {
  const id = worker.next++;
  worker.pending.set(id, { resolve, reject, progress });
  instance.postMessage({ ...message, id });
});

// A long run in `parts` parts, side by side on the first worker and helpers: a Promise of its
// output, or of null once stopped. `progress` is told the share done of all the parts.
function runParts(args, parts, progress) {
  while (worker.helpers.length < parts - 1) worker.helpers.push(startWorker());
  const instances = [worker.instance, ...worker.helpers.slice(0, parts - 1)];
  const shares = instances.map(() => 0);
  return Promise.all(instances.map((instance, part) => post(instance, { kind: "longRunPart", args, part, parts },
                                                               (done) => {
                                                                 shares[part] = done;
                                                                 progress(shares.reduce((a, b) => a + b) / parts);
                                                               })))
    .then((results) => {
      if (results.includes(null) || !worker.instance) return null;
      const refused = results.find((result) => !(result instanceof Uint8Array));
      if (refused) return refused;
      const all = new Uint8Array(results.reduce((length, bytes) => length + bytes.length, 0));
      results.reduce((at, bytes) => { all.set(bytes, at); return at + bytes.length; }, 0);
      return post(worker.instance, { kind: "combine", args, parts: all });
    });
}

// Whether the browser gives the page a worker (tried once).
function workerGiven() {
  if (worker.refused) return false;
  try {
    if (!worker.instance) worker.instance = startWorker();
    return true;
  } catch (error) {
    worker.refused = true;
    return false;
  }
}

// A long run (--steady): a Promise of { status, out, err, chart }, or of null once stopped
// (stopLongRun). `progress` is told the share done as it goes.
const longRun = { stopped: false };
function callLongRun(args, progress = () => {}) {
  longRun.stopped = false;
  if (!workerGiven()) return callLongRunHere(args, progress, () => longRun.stopped);
  // as the native program: on the run's --threads, else on every core
  const cores = Math.min(navigator.hardwareConcurrency || 1, MOST_WORKERS);
  return workerCall({ kind: "parts", args, cores }).then((parts) => {
    if (parts === null) return null;  // stopped
    if (Math.min(parts, MOST_WORKERS) < 2) return workerCall({ kind: "longRun", args }, progress);
    return runParts(args, Math.min(parts, MOST_WORKERS), progress);
  });
}
function stopLongRun() {
  longRun.stopped = true;
  if (worker.instance) endWorker(null);
}

// The report of the data set as it stands (--report), on the worker: { status, out, err }.
function callReport(args) {
  if (!workerGiven()) return Promise.reject(new Error("This browser gives the page no worker to make the report in."));
  return workerCall({ kind: "call", args: formArgs("--report", [...args, "waitline.toml"]) });
}

// The program's check of a file the user opens: { status, err } (its name, and its bytes one
// character each).
const checkDataSet = (name, bytes) => queueCall(() => {
  program.callArgs = [name, bytes];
  program.callOutput = null;
  Module._waitline_check_data_set();
  return program.callOutput;
});

// A command line of a form, its option first unless it is among the arguments already.
const formArgs = (option, args) => {
  const list = Array.from(args || [], String);
  return list.includes(option) ? list : [option, ...list];
};

// What the native program prints for a call: { status, out, err }.
const printed = (output) => {
  if (output === null) throw new Error("stopped");
  return { status: output.status, out: output.out, err: output.err };
};

// ---- the contract with console/web.cpp and web_main.cpp -------------------------------------
// The EM_JS imports of console/web.cpp and what each calls here:
//   page_show(cells, count, row, column, shown)  show: the 25 x 80 cells and the cursor
//   page_status(held, echo)                      status: the pause and the printer echo
//   page_take_key(name, size)                    takeKey: the next key name, or null
//   page_drop_keys()                             dropKeys: forget the keys typed ahead
//   page_waiting(waiting)                        waiting: a key wait begins or ends
//   page_zones(text)                             zones: where a click chooses, and its keys
//   page_bell()                                  bell
//   page_print(text, length)                     print: append to the printout
//   page_end(status)                             end: Quit has ended the program
//   page_file_length / page_file_copy(which, field ...)
//                                                openedFile: { name, bytes } or null (the
//                                                file's bytes, one character each),
//                                                keptFile: { name, text } or null
//   page_keep_file(name, text, length)           keepFile: the session's data set
//   page_note(text)                              note: a line in the status bar
//   page_output_line(text, length)               outputLine: a line of scrolling output
//   page_notice(text, length)                    notice: a sentence to say aloud
// The calls into web_main.cpp (its exported functions), and its EM_JS imports:
//   _waitline_call()                             the form callArgs[0] names, on callArgs
//   _waitline_long_run_begin()                   a long run begun on callArgs
//   _waitline_long_run_advance(ms)               a slice of it; the share done; callDone at the end
//   _waitline_use_data_set()                     (the worker's) the data set's text as its file
//   _waitline_check_data_set()                   whether callArgs [name, bytes] is a data set
//   _waitline_set_paced(on)                      the Animations switch
//   page_call_arg_count / _length / _copy(i ...) callArgs: the call's command line
//   page_network_text_length / _copy(out, size) networkText: the network call's file text
//   page_call_done(status, out ..., err ..., chart ...)
//                                                callDone: { status, out, err, chart }
const FROM_DISK = "From a disk, open waitline.html: index.html needs a web server (make serve).";
const fromDisk = () => location.protocol === "file:" && document.querySelector('script[src="waitline.js"]') !== null;

function stopped() {
  note("Waitline has stopped on a fault. Reload the page to start again.");
  stopKeys();
}

window.Module = {
  page: {
    show,
    status,
    takeKey,
    dropKeys,
    waiting,
    zones: setZones,
    bell,
    print,
    end,
    openedFile,
    keptFile,
    keepFile,
    note: (text) => note(text),
    outputLine,
    notice: announce,
    get callArgs() { return program.callArgs; },
    get networkText() { return program.networkText; },
    callDone: (output) => { program.callOutput = output; },
  },
  instantiateWasm: (imports, receive) => {
    programModule().then((module) => WebAssembly.instantiate(module, imports)
      .then((instance) => receive(instance, module))).catch((error) => {
        console.warn(`Waitline could not start: ${error}`);
        if (fromDisk()) note(FROM_DISK);
        else stopped();
      });
    return {};
  },
  onRuntimeInitialized: () => runtimeUp(),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // The program stopped on a fault: say so rather than leave a dead screen.
  onAbort: () => stopped(),
};

// For tests and tools: the screen as the page shows it, and the data set.
window.waitline = {
  rows: () => shown.rows.slice(),              // 25 strings of 80 glyphs
  attributes: () => shown.attributes.slice(),  // 25 strings of 80 letters: n r b x
  cursor: () => ({ ...shown.cursor }),  // row and column from 1, and whether it shows
  printout,
  dataSet,   // the TOML text "Save data set" downloads
  waiting: allTaken,  // for the next key, all taken
  ended: () => program.ended,
  bells: () => program.bells,
  presents: () => shown.presents,
  titleShownAfter: () => program.firstShown,  // ms from the start of loading to the title
  keyDelays,  // ms from typing to the program taking the key
  // The batch forms, on an array of their options: Promises of { status, out, err }, what
  // the native program prints for them (its exit status, standard output and error).
  steady: (args) => callLongRun(formArgs("--steady", args)).then(printed),
  solve: (args) => callForm(formArgs("--solve", args)).then(printed),
  figures: (args) => callForm(formArgs("--figures", args)).then(printed),  // of the data set as it stands
  fit: (args) => callForm(formArgs("--fit", args)).then(printed),
  chart: () => callForm(["--chart"]).then(printed),
  report: (args) => callReport(args || []).then(printed),  // of the data set as it stands
  // A network form ("--solve" or "--steady" first, then "--network FILE" and its options) on
  // the network panel's text as the file network.toml.
  network: (args) => callNetwork(Array.from(args || [], String), networkText()).then(printed),
};

// ---- the start ------------------------------------------------------------------------------

startScreen();
startKeys(fitScreen);
startStorage(announce, checkDataSet);
startPanels({ form: callForm, longRun: callLongRun, stopLongRun, report: callReport, network: callNetwork,
              ended: () => program.ended });
window.addEventListener("resize", fitScreen);
new ResizeObserver(fitScreen).observe(el.bar);
el.pause.addEventListener("click", () => queueKey(program.held ? "Ctrl-Q" : "Ctrl-S"));
// After a click with the mouse the keys go to the program again; a control used from the
// keyboard keeps the focus.
el.bar.addEventListener("click", (event) => {
  if (event.detail > 0 && event.target.closest("#controls button, #status-bar button")) {
    el.screen.focus({ preventScroll: true });
  }
});
// index.html loads waitline.wasm.gz beside it, which a browser does not fetch from a disk.
document.addEventListener("DOMContentLoaded", () => { if (fromDisk()) note(FROM_DISK); });
startReader();
startAnimations();
fitScreen();
el.screen.focus({ preventScroll: true });
