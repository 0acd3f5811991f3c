// The page of the web edition. It draws the 25 x 80 cells the program hands over (glyph,
// reverse, blink, the cursor), queues the keys typed as the key names the program's web back end
// reads (src/console/web.cpp), keeps the printout, and offers window.waitline to tests and
// tools. The program itself (waitline.js and its WebAssembly) starts as soon as it is loaded.
"use strict";
(function () {
  const ROWS = 25;
  const COLUMNS = 80;
  const ATTRIBUTE_LETTERS = "nrbx";  // normal, reverse, blink, both (bit 1 reverse, bit 2 blink)
  const REVERSE = 1;

  // Browser keys with a name of their own, by KeyboardEvent.key, and the program's name of the
  // key. Modifiers are dropped, as the terminal drops them (Shift-Tab excepted).
  const NAMED_KEYS = {
    Enter: "Enter", Escape: "Esc", Backspace: "Bksp", Tab: "Tab", " ": "Space",
    ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
    PageUp: "PgUp", PageDown: "PgDn", Home: "Home", End: "End", Insert: "Ins", Delete: "Del",
    F1: "F1", F2: "F2", F3: "F3", F4: "F4", F6: "F6", F7: "F7", F8: "F8", F9: "F9", F10: "F10",
    F12: "F12", Pause: "Pause", PrintScreen: "PrtSc",
  };
  // F5 (reload) and F11 (full screen, for a projector) stay the browser's and are not passed on.
  // With Ctrl, only the program's own keys are kept from the browser: Ctrl-P is not the print
  // dialog, Ctrl-S not "save page"; Ctrl-R, Ctrl-W and the others still reach the browser.
  const PROGRAM_CONTROL_KEYS = new Set(["Ctrl-P", "Ctrl-S", "Ctrl-Q"]);
  // Ctrl-C and Ctrl-Z interrupt and suspend in a terminal; here they stay copy and undo.
  const TERMINAL_ONLY_KEYS = new Set(["Ctrl-C", "Ctrl-Z"]);
  const KEYS_AHEAD = 256;  // keys typed ahead that the page holds, as many as the console does

  const screen = document.getElementById("screen");
  const ended = document.getElementById("ended");
  const printout = document.getElementById("printout");
  const printoutSize = document.getElementById("printout-size");
  const download = document.getElementById("download-printout");
  const note = document.getElementById("note");
  const dataSetFile = document.getElementById("data-set-file");

  // A data set opened on the page starts it afresh (sessionStorage carries the file, and the
  // printout, over the reload); the program reads the file before its first screen.
  const OPENED_KEY = "waitline-opened-data-set";
  const PRINTOUT_KEY = "waitline-printout";
  const DATA_SET_MAX_BYTES = 1 << 20;  // a full data set is under 2 KiB
  // A browser may refuse the storage (a setting, a page from a disk): then Open says so.
  const storage = (() => { try { return window.sessionStorage; } catch (error) { return null; } })();
  const take = (key) => {
    const value = storage ? storage.getItem(key) : null;
    if (storage) storage.removeItem(key);
    return value;
  };
  const opened = JSON.parse(take(OPENED_KEY) || "null");
  const keptPrintout = take(PRINTOUT_KEY);

  const rowElements = [];
  const cursor = document.createElement("div");
  const state = {
    rows: [],        // the text of each row as last shown
    attributes: [],  // the attribute letters of each row as last shown
    keys: [],        // key names typed and not yet taken by the program
    typedAt: [],     // when each of them was typed
    keyDelays: [],   // ms from typing to taking, of the last keys taken
    waiting: false,  // the program waits for a key
    ended: false,
    printout: "",
    printoutLines: 0,
    bells: 0,
    presents: 0,
    cursor: { row: 1, column: 1, shown: false },
    firstShown: null,  // when the title screen was first shown
    saveAsked: false,  // the save button was pressed and the program has not answered yet
  };

  for (let r = 0; r < ROWS; r++) {
    const row = document.createElement("div");
    row.className = "row";
    screen.appendChild(row);
    rowElements.push(row);
    state.rows.push(" ".repeat(COLUMNS));
    state.attributes.push("n".repeat(COLUMNS));
  }
  for (let r = 0; r < ROWS; r++) drawRow(r, state.rows[r], state.attributes[r]);
  cursor.id = "cursor";
  cursor.hidden = true;
  screen.appendChild(cursor);

  // ---- drawing --------------------------------------------------------------------------------

  // One row as runs of text of one attribute each (a span for every run that is not normal).
  function drawRow(r, text, letters) {
    const row = rowElements[r];
    const parts = [];
    let start = 0;
    for (let c = 1; c <= COLUMNS; c++) {
      if (c < COLUMNS && letters[c] === letters[start]) continue;
      const run = text.slice(start, c);
      if (letters[start] === "n") {
        parts.push(document.createTextNode(run));
      } else {
        const span = document.createElement("span");
        span.className = letters[start];
        span.textContent = run;
        parts.push(span);
      }
      start = c;
    }
    row.replaceChildren(...parts);
  }

  function show(cells, cursorRow, cursorColumn, cursorShown) {
    for (let r = 0; r < ROWS; r++) {
      let text = "";
      let letters = "";
      for (let c = 0; c < COLUMNS; c++) {
        const cell = cells[r * COLUMNS + c];
        text += String.fromCharCode(cell & 0xffff);
        letters += ATTRIBUTE_LETTERS[(cell >>> 16) & 3];
      }
      if (text === state.rows[r] && letters === state.attributes[r]) continue;
      state.rows[r] = text;
      state.attributes[r] = letters;
      drawRow(r, text, letters);
    }
    state.cursor = { row: cursorRow, column: cursorColumn, shown: cursorShown };
    cursor.hidden = !cursorShown;
    cursor.style.left = `calc(${cursorColumn - 1} * var(--cell-width))`;
    cursor.style.top = `calc(${cursorRow} * var(--cell-height) - 0.2em)`;
    // On a reverse cell the cursor is drawn in the cell's own foreground.
    const under = state.attributes[cursorRow - 1][cursorColumn - 1];
    cursor.style.background = (ATTRIBUTE_LETTERS.indexOf(under) & REVERSE) ? "#000" : "";
    state.presents++;
    if (state.firstShown === null && state.rows[23].includes("Highlight actions")) {
      state.firstShown = performance.now();  // since the page began to load
    }
  }

  // ---- the size -------------------------------------------------------------------------------

  // The screen as large as the window allows below the bar, in the proportion of its cells. A
  // cell is a whole number of pixels wide where it can be, so that blocks meet without seams.
  const CELL_WIDTH_EM = 1233 / 2048;    // the font's advance
  const CELL_HEIGHT_EM = 2384 / 2048;   // its ascent and descent
  function fitScreen() {
    const bar = document.getElementById("controls").offsetHeight +
                document.getElementById("touch-keys").offsetHeight;
    const fit = Math.min(window.innerWidth / COLUMNS,
                         ((window.innerHeight - bar) / ROWS) * (CELL_WIDTH_EM / CELL_HEIGHT_EM));
    const width = fit >= 6 ? Math.floor(fit) : fit;
    screen.style.fontSize = `${width / CELL_WIDTH_EM}px`;
  }

  // ---- keys -----------------------------------------------------------------------------------

  // The letter of a letter key, from the character typed or else from the key's place.
  function letterOf(event) {
    if (/^[a-zA-Z]$/.test(event.key)) return event.key.toUpperCase();
    const place = /^Key([A-Z])$/.exec(event.code);
    return place ? place[1] : null;
  }

  // The program's name of the key of a keydown event, or null for a key it does not take.
  function keyName(event) {
    if (event.metaKey || event.isComposing) return null;
    const named = NAMED_KEYS[event.key];
    if (named) return named === "Tab" && event.shiftKey ? "Shift-Tab" : named;
    if (event.key.length !== 1) return null;  // Shift, F5, F11, dead keys ...
    const printable = event.key >= " " && event.key <= "~";
    if (event.ctrlKey && event.altKey) return printable ? event.key : null;  // AltGr
    if (event.ctrlKey) {
      const letter = event.shiftKey ? null : letterOf(event);
      return letter ? `Ctrl-${letter}` : null;
    }
    if (event.altKey) {
      const character = printable ? event.key : letterOf(event);
      return character ? `Alt-${character}` : null;
    }
    return printable ? event.key : null;
  }

  function queueKey(name) {
    if (state.ended || state.keys.length >= KEYS_AHEAD) return;  // a key held down while busy
    state.keys.push(name);
    state.typedAt.push(performance.now());
  }

  function onKeyDown(event) {
    const name = keyName(event);
    if (name === null || TERMINAL_ONLY_KEYS.has(name)) return;  // a screen keyboard's "Unidentified" too
    const modified = event.ctrlKey || event.altKey;
    if (!modified || PROGRAM_CONTROL_KEYS.has(name)) event.preventDefault();
    queueKey(name);
  }

  // ---- a touch screen -------------------------------------------------------------------------

  // A screen keyboard types into the text field kept out of sight: what it inserts becomes keys,
  // and a deletion of the blanks kept in it is Backspace.
  const KEPT = "  ";
  const typing = document.getElementById("typing");
  const touchKeys = document.getElementById("touch-keys");
  function keepTyping() {
    typing.value = KEPT;
    typing.setSelectionRange(KEPT.length, KEPT.length);
  }
  typing.addEventListener("focus", keepTyping);
  typing.addEventListener("input", (event) => {
    const value = typing.value;
    if (event.inputType === "insertLineBreak") queueKey("Enter");
    else if (value.length < KEPT.length) queueKey("Bksp");
    else {
      for (const c of value.slice(KEPT.length)) {
        if (c === "\n") queueKey("Enter");
        else if (c === " ") queueKey("Space");
        else if (c > " " && c <= "~") queueKey(c);
      }
    }
    keepTyping();
  });
  function showTouchKeys() {
    if (!touchKeys.hidden || state.ended) return;
    touchKeys.hidden = false;
    fitScreen();
  }
  window.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "touch") showTouchKeys();
  }, true);
  if (window.matchMedia("(any-pointer: coarse)").matches) showTouchKeys();
  // The buttons keep the focus where it is, so that the screen keyboard stays up.
  touchKeys.addEventListener("pointerdown", (event) => event.preventDefault());
  touchKeys.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button) return;
    if (button.id === "show-keyboard") typing.focus();
    else queueKey(button.dataset.key);
  });

  function takeKey() {
    if (state.keys.length === 0) return null;
    state.keyDelays.push(performance.now() - state.typedAt.shift());
    if (state.keyDelays.length > 100) state.keyDelays.shift();
    return state.keys.shift();
  }

  function dropKeys() {
    state.keys.length = 0;
    state.typedAt.length = 0;
  }

  // ---- the bell and the printout --------------------------------------------------------------

  let audio = null;
  function bell() {
    state.bells++;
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

  function print(text) {
    state.printout += text;
    state.printoutLines += (text.match(/\n/g) || []).length;
    printout.textContent = state.printout;
    printoutSize.textContent = `The printout has ${state.printoutLines} lines.`;
  }

  function downloadText(name, text) {
    const blob = new Blob([text], { type: "text/plain;charset=utf-8" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // ---- data sets ------------------------------------------------------------------------------

  function openDataSet(file) {
    if (file.size > DATA_SET_MAX_BYTES) {
      note.textContent = `${file.name} is too large to be a data set.`;
      return;
    }
    // The bytes as they are, one character each: the program reads them as the terminal reads
    // a file (decoding them here would drop a byte-order mark and mend bytes that are not UTF-8).
    file.arrayBuffer().then((buffer) => {
      const bytes = Array.from(new Uint8Array(buffer), (byte) => String.fromCharCode(byte)).join("");
      try {
        storage.setItem(OPENED_KEY, JSON.stringify({ name: file.name, bytes }));
      } catch (error) {
        note.textContent = "This browser keeps nothing over a reload of the page: no data set can be opened.";
        return;
      }
      try {
        storage.setItem(PRINTOUT_KEY, state.printout);
      } catch (error) {
        // A printout too large to keep starts afresh.
      }
      location.reload();
    }, () => { note.textContent = `${file.name} could not be read.`; });
  }

  // ---- the end --------------------------------------------------------------------------------

  function end() {
    state.ended = true;
    dropKeys();
    window.removeEventListener("keydown", onKeyDown, true);
    window.removeEventListener("resize", fitScreen);
    if (audio) audio.close();
    screen.hidden = true;
    ended.hidden = false;
    document.getElementById("touch-keys").hidden = true;
    document.getElementById("typing").blur();
    for (const id of ["open-data-set", "save-data-set"]) document.getElementById(id).disabled = true;
  }

  const showPrintout = document.getElementById("show-printout");
  // After a click the keys go to the program again, not to the button.
  download.addEventListener("click", () => {
    downloadText("waitline-print.txt", state.printout);
    download.blur();
  });
  document.getElementById("open-data-set").addEventListener("click", (event) => {
    dataSetFile.value = "";
    dataSetFile.click();
    event.currentTarget.blur();
  });
  dataSetFile.addEventListener("change", () => {
    if (dataSetFile.files.length > 0) openDataSet(dataSetFile.files[0]);
  });
  document.getElementById("save-data-set").addEventListener("click", (event) => {
    state.saveAsked = true;  // the program answers at its next look at the keys
    event.currentTarget.blur();
  });
  showPrintout.addEventListener("click", () => {
    printout.hidden = !printout.hidden;
    showPrintout.textContent = printout.hidden ? "Show printout" : "Hide printout";
    showPrintout.setAttribute("aria-expanded", String(!printout.hidden));
    showPrintout.blur();
  });
  window.addEventListener("keydown", onKeyDown, true);
  window.addEventListener("resize", fitScreen);
  fitScreen();
  if (keptPrintout) print(keptPrintout);

  // What the program's web back end calls.
  window.Module = {
    page: {
      show,
      takeKey,
      dropKeys,
      waiting: (waiting) => { state.waiting = waiting; },
      bell,
      print,
      end,
      takeSaveRequest: () => {
        const asked = state.saveAsked;
        state.saveAsked = false;
        return asked;
      },
      download: downloadText,
      openedFile: () => opened,
      note: (text) => { note.textContent = text; },
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The program stopped on a fault: say so rather than leave a dead screen.
    onAbort: () => {
      note.textContent = "Waitline has stopped on a fault. Reload the page to start again.";
      window.removeEventListener("keydown", onKeyDown, true);
    },
  };
  // index.html loads waitline.wasm beside it, which a browser does not fetch from a disk.
  document.addEventListener("DOMContentLoaded", () => {
    if (location.protocol === "file:" && document.querySelector('script[src="waitline.js"]')) {
      note.textContent = "From a disk, open waitline.html: index.html needs a web server (make serve).";
    }
  });

  // For tests and tools: the screen as the page shows it.
  window.waitline = {
    rows: () => state.rows.slice(),              // 25 strings of 80 glyphs
    attributes: () => state.attributes.slice(),  // 25 strings of 80 letters: n r b x
    cursor: () => ({ ...state.cursor }),  // row and column from 1, and whether it shows
    printout: () => state.printout,
    waiting: () => state.waiting && state.keys.length === 0,  // for the next key, all taken
    ended: () => state.ended,
    bells: () => state.bells,
    presents: () => state.presents,
    titleShownAfter: () => state.firstShown,  // ms from the start of loading to the title
    keyDelays: () => state.keyDelays.slice(),  // ms from typing to the program taking the key
  };
})();
