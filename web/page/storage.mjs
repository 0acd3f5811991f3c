// Storage: what the page keeps in the browser — the printout, the session's data set, the
// screen-reader switch — and the files it downloads and opens (Save data set, Open data set,
// New data set, Download and Clear printout), with the status bar's line about them. It owns
// the browser's storage and the printout's element; it reads no key and draws no screen.

import { elementsOf } from "./screen.mjs";

// localStorage keeps the data set, the printout and the switches from one visit to the next;
// sessionStorage carries an opened file over the reload that starts the page afresh with it.
const DATA_SET_KEY = "waitline-data-set";        // { name, text }
const PRINTOUT_KEY = "waitline-printout";        // the printout's text
const PRINTOUT_LOST_KEY = "waitline-printout-lost";  // lines of a printout too large to keep
const OPENED_KEY = "waitline-opened-data-set";   // { name, bytes }, taken once
const PRINTOUT_SAVE_DELAY_MS = 500;  // the printout is stored once it has been still this long
const DATA_SET_MAX_BYTES = 1 << 20;  // a full data set is under 2 KiB

const el = elementsOf(["note", "note-action", "printout", "printout-size", "clear-printout",
                       "show-printout"]);

// A browser may refuse its storage (a setting, a page from a disk): then nothing is kept.
const storageOf = (kind) => { try { return window[kind]; } catch (error) { return null; } };
const local = storageOf("localStorage");
const session = storageOf("sessionStorage");
const read = (storage, key) => { try { return storage ? storage.getItem(key) : null; } catch (error) { return null; } };
const parsed = (text) => { try { return JSON.parse(text); } catch (error) { return null; } };
// Stores a value; whether it was kept.
function store(key, value) {
  try {
    local.setItem(key, value);
    return true;
  } catch (error) {
    return false;  // no storage, or it is full
  }
}
function forget(key) {
  try { if (local) local.removeItem(key); } catch (error) { /* nothing kept to forget */ }
}
// A switch of the page kept from one visit to the next: "on", "off", or null (never set).
export const keptSwitch = (key) => read(local, key);
export const keepSwitch = (key, on) => store(key, on ? "on" : "off");

const kept = {
  printout: "",
  printoutLines: 0,
  printoutKept: true,     // the printout's last store succeeded
  printoutSaveTimer: null,
  dataSet: { name: "waitline.toml", text: "" },  // as the program last kept it
  dataSetKept: true,
  noteAction: null,  // what the status bar's button does
  opened: null,      // the file opened before the reload that started the page: { name, bytes }
  keptDataSet: null,  // the data set kept from the last visit: { name, text }
  // Given by startStorage: what says a result aloud, and the program's check of a file that
  // is opened ({ status, err } of its name and bytes).
  announce: () => {},
  checkDataSet: null,
};

// ---- the status bar -------------------------------------------------------------------------

// A line in the status bar, with a button that acts on it (null: none).
export function note(text, action = null) {
  el.note.textContent = text;
  el.noteAction.hidden = action === null;
  if (action) el.noteAction.textContent = action.label;
  kept.noteAction = action ? action.run : null;
}
const downloadPrintoutAction = () => ({ label: "Download printout", run: downloadPrintout });
const saveDataSetAction = () => ({ label: "Save data set", run: saveDataSet });

// ---- the printout ---------------------------------------------------------------------------

const lineCount = (text) => (text.match(/\n/g) || []).length;

// Said once the printout has been still a moment (F12, the echo's lines).
const sayPrintout = () => kept.announce(kept.printoutLines === 0 ? "The printout is empty."
  : `Printed: the printout has ${kept.printoutLines} lines.`);

function showPrintoutText() {
  el.printout.textContent = kept.printout;
  el.printoutSize.textContent = kept.printoutLines === 0
    ? "The printout is empty: F12 prints the screen, Ctrl-P echoes the text."
    : `The printout has ${kept.printoutLines} lines.`;
  el.clearPrintout.disabled = kept.printout === "";
}

export function print(text) {
  kept.printout += text;
  kept.printoutLines += lineCount(text);
  showPrintoutText();
  clearTimeout(kept.printoutSaveTimer);
  kept.printoutSaveTimer = setTimeout(() => {
    keepPrintout();
    sayPrintout();
  }, PRINTOUT_SAVE_DELAY_MS);
}

export const printout = () => kept.printout;

// Stores the printout now; whether it is kept. One too large to keep is not dropped in
// silence: the status bar says so and offers the download, and a reload says it is gone.
export function keepPrintout() {
  clearTimeout(kept.printoutSaveTimer);
  kept.printoutSaveTimer = null;
  const stored = store(PRINTOUT_KEY, kept.printout);
  if (stored) forget(PRINTOUT_LOST_KEY);
  else {
    forget(PRINTOUT_KEY);  // an older printout would come back as if it were this one
    store(PRINTOUT_LOST_KEY, String(kept.printoutLines));
    if (kept.printoutKept) {
      note(local ? `The printout (${kept.printoutLines} lines) is too large for this browser to keep over a reload: download it to keep it.`
                 : "This browser keeps nothing over a reload: download the printout to keep it.",
           downloadPrintoutAction());
    }
  }
  kept.printoutKept = stored;
  return stored;
}

function clearPrintout() {
  if (!window.confirm(`Clear the printout? Its ${kept.printoutLines} lines are lost unless you download them first.`)) return;
  kept.printout = "";
  kept.printoutLines = 0;
  showPrintoutText();
  const wasKept = kept.printoutKept;
  if (keepPrintout() && !wasKept) note("");
  kept.announce("The printout is cleared.");
  // The button disables itself: the focus goes on to the printout's next control.
  if (document.activeElement === el.clearPrintout || document.activeElement === document.body) {
    document.getElementById("run-figures").focus({ preventScroll: true });
  }
}

export function downloadText(name, text) {
  const blob = new Blob([text], { type: "text/plain;charset=utf-8" });
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function downloadPrintout() {
  downloadText("waitline-print.txt", kept.printout);
  kept.announce("Downloaded waitline-print.txt.");
}

function togglePrintout() {
  el.printout.hidden = !el.printout.hidden;
  el.showPrintout.textContent = el.printout.hidden ? "Show printout" : "Hide printout";
  el.showPrintout.setAttribute("aria-expanded", String(!el.printout.hidden));
}

// ---- data sets ------------------------------------------------------------------------------

// The program keeps its session's file here after every completed entry.
export function keepFile(name, text) {
  const changed = text !== kept.dataSet.text || name !== kept.dataSet.name;
  kept.dataSet = { name, text };
  if (!changed && kept.dataSetKept) return;
  const stored = store(DATA_SET_KEY, JSON.stringify(kept.dataSet));
  if (!stored && kept.dataSetKept) {
    note("This browser cannot keep the data set over a reload: save it to keep it.", saveDataSetAction());
  }
  kept.dataSetKept = stored;
}

export const dataSet = () => kept.dataSet.text;
// The files the program reads at its start (web_main.cpp): { name, bytes } and { name, text }.
export const openedFile = () => kept.opened;
export const keptFile = () => kept.keptDataSet;

function saveDataSet() {
  downloadText(kept.dataSet.name, kept.dataSet.text);
  kept.announce(`Saved the data set as ${kept.dataSet.name}.`);
}

// Starts the page afresh (with an opened file, or the demonstration data), the printout kept;
// refused while the printout cannot be kept.
function restart(what) {
  if (!keepPrintout()) {
    note(`The printout is too large to keep over ${what}: download it, clear it, then try again.`,
         downloadPrintoutAction());
    return false;
  }
  location.reload();
  return true;
}

// Opens a file: the program checks it first, and a file that is no data set changes nothing
// (the page, its panels and the data set stay as they are; the note says why). A data set
// starts the page afresh with it.
function openDataSet(file) {
  if (file.size > DATA_SET_MAX_BYTES) {
    note(`${file.name} is too large to be a data set.`);
    kept.announce(el.note.textContent);
    return;
  }
  // The bytes as they are, one character each: the program reads them as the terminal reads
  // a file (decoding them here would drop a byte-order mark and mend bytes that are not UTF-8).
  file.arrayBuffer().then((buffer) => {
    const bytes = Array.from(new Uint8Array(buffer), (byte) => String.fromCharCode(byte)).join("");
    return kept.checkDataSet(file.name, bytes).then((check) => {
      if (check.status !== 0) {
        note(check.err);
        kept.announce(check.err);
        return;
      }
      try {
        session.setItem(OPENED_KEY, JSON.stringify({ name: file.name, bytes }));
      } catch (error) {
        note("This browser keeps nothing over a reload of the page: no data set can be opened.");
        return;
      }
      if (!restart("opening a data set")) session.removeItem(OPENED_KEY);
    });
  }, () => { note(`${file.name} could not be read.`); });
}

function newDataSet() {
  if (!window.confirm("Go back to the demonstration data? The data set you have entered is lost unless you save it first.")) return;
  forget(DATA_SET_KEY);
  if (!restart("a new data set")) store(DATA_SET_KEY, JSON.stringify(kept.dataSet));
}

// ---- the start ------------------------------------------------------------------------------

// Takes what the browser kept, and wires the controls of the printout and the data set;
// `announce` says a result aloud, `checkDataSet(name, bytes)` is the program's check of a file.
export function startStorage(announce, checkDataSet) {
  kept.announce = announce;
  kept.checkDataSet = checkDataSet;

  kept.opened = parsed(read(session, OPENED_KEY));
  if (kept.opened) session.removeItem(OPENED_KEY);
  kept.keptDataSet = parsed(read(local, DATA_SET_KEY));

  const on = (id, run) => document.getElementById(id).addEventListener("click", run);
  const fileInput = document.getElementById("data-set-file");
  on("open-data-set", () => {
    fileInput.value = "";
    fileInput.click();
  });
  fileInput.addEventListener("change", () => {
    if (fileInput.files.length > 0) openDataSet(fileInput.files[0]);
  });
  on("save-data-set", saveDataSet);
  on("new-data-set", newDataSet);
  on("show-printout", togglePrintout);
  on("download-printout", downloadPrintout);
  on("clear-printout", clearPrintout);
  on("note-action", () => { if (kept.noteAction) kept.noteAction(); });
  window.addEventListener("pagehide", keepPrintout);

  const keptPrintout = read(local, PRINTOUT_KEY);
  if (keptPrintout) {  // as it was, so nothing is said of it
    kept.printout = keptPrintout;
    kept.printoutLines = lineCount(keptPrintout);
  }
  showPrintoutText();
  const lost = read(local, PRINTOUT_LOST_KEY);
  if (lost !== null) {
    forget(PRINTOUT_LOST_KEY);
    note(`The printout of the last visit (${lost} lines) was too large for this browser to keep.`);
  }
}
