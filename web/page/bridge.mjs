// The bridge: the contract with the program — the functions console/web.cpp and web_main.cpp
// call (Module.page) and the program's exported calls, queued one after the other — and
// window.waitline for tests and tools. It owns what the program says of itself (waiting, ended,
// paused, echo, bells) and starts the page: every other module is wired from here. The program
// itself (waitline.js and its WebAssembly) starts as soon as it is loaded.

import { PROMPT_ROW, elementsOf, fitScreen, showCells, shown, startScreen } from "./screen.mjs";
import { allTaken, dropKeys, keyDelays, queueKey, setWaiting, setZones, startKeys, stopKeys,
         takeKey } from "./keys.mjs";
import { dataSet, keepFile, keepPrintout, keptFile, note, openedFile, print, printout,
         startStorage } from "./storage.mjs";
import { screenShown, speak, startReader } from "./reader.mjs";
import { networkText, startPanels, stopPanels } from "./panels.mjs";

const LONG_RUN_SLICE_MS = 10;  // a slice of a long run: the page and the program run between two

const el = elementsOf(["screen", "ended", "bar", "pause", "echo-mark", "open-data-set",
                       "new-data-set"]);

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
  if (!program.waiting) screenShown();
}

function status(held, echo) {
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

// A long run (--steady) in slices, `progress` told the share done after each: a Promise of
// { status, out, err, chart }.
const runLongRun = (args, progress = () => {}) => new Promise((resolve, reject) => {
  program.callArgs = args;
  program.callOutput = null;
  Module._waitline_long_run_begin();
  const slice = () => {
    if (program.ended) {
      reject(new Error("Waitline has ended: reload the page to call it again."));
      return;
    }
    try {
      progress(Module._waitline_long_run_advance(LONG_RUN_SLICE_MS));
    } catch (error) {
      reject(error);
      return;
    }
    if (program.callOutput) resolve(program.callOutput);
    else setTimeout(slice, 0);
  };
  slice();
});
const callLongRun = (args, progress) => queueCall(() => runLongRun(args, progress));

// A network form (--solve or --steady with --network FILE) on the network file's `text`, which
// the program writes to the file the network panel names before the call: a Promise of
// { status, out, err, chart }; a --steady run goes in slices, `progress` told the share done.
const callNetwork = (args, text, progress) => queueCall(() => {
  program.networkText = text;
  return args[0] === "--steady" ? runLongRun(args, progress) : runForm(args);
});

// A command line of a form, its option first unless it is among the arguments already.
const formArgs = (option, args) => {
  const list = Array.from(args || [], String);
  return list.includes(option) ? list : [option, ...list];
};

// What the native program prints for a call: { status, out, err }.
const printed = ({ status, out, err }) => ({ status, out, err });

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
// The calls into web_main.cpp (its exported functions), and its EM_JS imports:
//   _waitline_call()                             the form callArgs[0] names, on callArgs
//   _waitline_long_run_begin()                   a long run begun on callArgs
//   _waitline_long_run_advance(ms)               a slice of it; the share done; callDone at the end
//   page_call_arg_count / _length / _copy(i ...) callArgs: the call's command line
//   page_network_text_length / _copy(out, size) networkText: the network call's file text
//   page_call_done(status, out ..., err ..., chart ...)
//                                                callDone: { status, out, err, chart }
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
    get callArgs() { return program.callArgs; },
    get networkText() { return program.networkText; },
    callDone: (output) => { program.callOutput = output; },
  },
  onRuntimeInitialized: () => runtimeUp(),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // The program stopped on a fault: say so rather than leave a dead screen.
  onAbort: () => {
    note("Waitline has stopped on a fault. Reload the page to start again.");
    stopKeys();
  },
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
  // A network form ("--solve" or "--steady" first, then "--network FILE" and its options) on
  // the network panel's text as the file network.toml.
  network: (args) => callNetwork(Array.from(args || [], String), networkText()).then(printed),
};

// ---- the start ------------------------------------------------------------------------------

startScreen();
startKeys(fitScreen);
startStorage();
startPanels({ form: callForm, longRun: callLongRun, network: callNetwork,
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
// index.html loads waitline.wasm beside it, which a browser does not fetch from a disk.
document.addEventListener("DOMContentLoaded", () => {
  if (location.protocol === "file:" && document.querySelector('script[src="waitline.js"]')) {
    note("From a disk, open waitline.html: index.html needs a web server (make serve).");
  }
});
startReader();
fitScreen();
el.screen.focus({ preventScroll: true });
