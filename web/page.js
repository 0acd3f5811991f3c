// The page of the web edition. It draws the 25 x 80 cells the program hands over (glyph,
// reverse, blink, the cursor), queues the keys typed, clicked and tapped as the key names the
// program's web back end reads (src/console/web.cpp), keeps the printout and the data set in the
// browser's storage, speaks the screen's changes in screen-reader mode, shows the panels of run
// figures, long runs and what-if tables (the batch forms compiled in, called through
// src/web_main.cpp), and offers window.waitline to tests and tools. The program itself
// (waitline.js and its WebAssembly) starts as soon as it is loaded.
//
// In this order: constants and the page's elements; pure functions; the page's state and what
// acts on it; the contract with console/web.cpp and web_main.cpp; window.waitline; the
// listeners, all wired in one place.
"use strict";
(function () {
  // ---- constants ------------------------------------------------------------------------------

  const ROWS = 25;
  const COLUMNS = 80;
  const ATTRIBUTE_LETTERS = "nrbx";  // normal, reverse, blink, both (bit 1 reverse, bit 2 blink)
  const REVERSE = 1;

  // Browser keys with a name of their own, by KeyboardEvent.key, and the program's name of the
  // key. Modifiers are dropped, as the terminal drops them. Tab and Shift-Tab are not here: they
  // move the focus between the screen and the page's controls, and the program reads neither.
  const NAMED_KEYS = {
    Enter: "Enter", Escape: "Esc", Backspace: "Bksp", " ": "Space",
    ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
    PageUp: "PgUp", PageDown: "PgDn", Home: "Home", End: "End", Insert: "Ins", Delete: "Del",
    F1: "F1", F2: "F2", F3: "F3", F4: "F4", F6: "F6", F7: "F7", F8: "F8", F9: "F9", F10: "F10",
    F12: "F12", Pause: "Pause", PrintScreen: "PrtSc",
  };
  // F5 (reload) and F11 (full screen, for a projector) stay the browser's and are not passed on.
  // With Ctrl, only the program's own keys are kept from the browser: Ctrl-P is not the print
  // dialog, Ctrl-S not "save page"; Ctrl-R, Ctrl-W and the others still reach the browser. These
  // three reach the program wherever the focus is.
  const PROGRAM_CONTROL_KEYS = new Set(["Ctrl-P", "Ctrl-S", "Ctrl-Q"]);
  // Ctrl-C and Ctrl-Z interrupt and suspend in a terminal; here they stay copy and undo.
  const TERMINAL_ONLY_KEYS = new Set(["Ctrl-C", "Ctrl-Z"]);
  const KEYS_AHEAD = 256;  // keys typed ahead that the page holds, as many as the console does

  // The screen's cell: the font's advance wide, its ascent and descent high.
  const CELL_WIDTH_EM = 1233 / 2048;
  const CELL_HEIGHT_EM = 2384 / 2048;
  const SCREEN_MARGIN_PX = 8;  // room around the screen for its focus outline

  // The main menu while it waits for its key: its items on rows 13 to 23, 19 columns wide, the
  // highlighted one reversed, and the cursor put away at row 25, column 1.
  const MENU_FIRST_ROW = 12;  // from 0
  const MENU_LAST_ROW = 22;
  const MENU_COLUMNS = 19;
  const MENU_CURSOR = { row: 25, column: 1 };
  const PROMPT_ROW = 23;

  // What screen-reader mode says: the rows that changed, at most this many, after each key wait
  // and, while output runs, at most once in this many ms.
  const SPOKEN_ROWS_MAX = 20;
  const SPEAK_INTERVAL_MS = 1000;
  // Box-drawing and block glyphs: pictures, left out of what is said.
  const PICTURE_GLYPHS = /[\u2500-\u259f]/g;

  // The browser's storage. localStorage keeps the data set, the printout and the screen-reader
  // switch from one visit to the next; sessionStorage carries an opened file over the reload
  // that starts the page afresh with it.
  const DATA_SET_KEY = "waitline-data-set";        // { name, text }
  const PRINTOUT_KEY = "waitline-printout";        // the printout's text
  const PRINTOUT_LOST_KEY = "waitline-printout-lost";  // lines of a printout too large to keep
  const READER_KEY = "waitline-screen-reader";     // "on" or "off"
  const OPENED_KEY = "waitline-opened-data-set";   // { name, bytes }, taken once
  const PRINTOUT_SAVE_DELAY_MS = 500;  // the printout is stored once it has been still this long
  const DATA_SET_MAX_BYTES = 1 << 20;  // a full data set is under 2 KiB
  const KEPT_BLANKS = "  ";  // what the screen keyboard's text field holds (a deletion: Bksp)

  // The batch forms the page calls, by the numbers web_main.cpp gives them, and how long a slice
  // of a long run lasts (the page and the program run between two slices).
  const FORMS = { solve: 0, figures: 1, fit: 2, chart: 3 };
  const LONG_RUN_SLICE_MS = 10;
  // The panels' column titles, by the names of the forms' CSV columns.
  const COLUMN_TITLES = {
    measure: "Measure", value: "Value", simulated: "Simulated", half_width: "± half width (95 %)",
    steady_state: "Steady state", lambda: "λ", mu: "μ", servers: "Servers", capacity: "Capacity",
    rho: "ρ", Pwait_over_t: "P(Wq > t)", total_cost: "Total cost", cheapest: "Cheapest",
    series: "Series", n: "n", classes: "Classes", rate: "Rate", chi_square: "χ²", df: "df",
    critical_5: "Critical value (5 %)", p_value: "p-value", verdict: "Verdict",
  };
  const SHOWN_DIGITS = 6;  // a number printed to 17 digits (%.17g) is shown to this many

  const el = {};
  for (const id of ["screen", "ended", "bar", "touch-keys", "show-keyboard", "typing",
                    "pause", "screen-reader", "open-data-set", "data-set-file", "save-data-set",
                    "new-data-set", "show-printout", "download-printout", "clear-printout",
                    "printout-size", "echo-mark", "note", "note-action", "screen-text-part",
                    "screen-text", "printout", "spoken", "run-figures", "show-long-run",
                    "show-what-if", "figures-panel", "figures-status", "figures-chart",
                    "figures-table", "fit-table", "close-figures", "long-run-panel",
                    "long-run-form", "long-run-model", "long-run-lambda", "long-run-mu",
                    "long-run-customers", "long-run-replications", "long-run-seed",
                    "run-long-run", "long-run-progress", "long-run-status", "long-run-table",
                    "long-run-chart", "what-if-panel", "what-if-form", "what-if-lambda",
                    "what-if-mu", "what-if-servers", "what-if-server-cost",
                    "what-if-waiting-cost", "run-what-if", "what-if-status", "what-if-table",
                    "what-if-chart"]) {
    el[id.replace(/-(.)/g, (_, c) => c.toUpperCase())] = document.getElementById(id);
  }

  // ---- pure functions -------------------------------------------------------------------------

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
    if (named) return named;
    if (event.key.length !== 1) return null;  // Tab, Shift, F5, F11, dead keys ...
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

  // The 25 rows and their attribute letters from the program's cells (glyph in the low 16 bits,
  // the attribute flags above).
  function rowsOfCells(cells) {
    const rows = [];
    const attributes = [];
    for (let r = 0; r < ROWS; r++) {
      let text = "";
      let letters = "";
      for (let c = 0; c < COLUMNS; c++) {
        const cell = cells[r * COLUMNS + c];
        text += String.fromCharCode(cell & 0xffff);
        letters += ATTRIBUTE_LETTERS[(cell >>> 16) & 3];
      }
      rows.push(text);
      attributes.push(letters);
    }
    return { rows, attributes };
  }

  // A row as runs of one attribute each: [{ letter, text }].
  function runsOf(text, letters) {
    const runs = [];
    let start = 0;
    for (let c = 1; c <= text.length; c++) {
      if (c < text.length && letters[c] === letters[start]) continue;
      runs.push({ letter: letters[start], text: text.slice(start, c) });
      start = c;
    }
    return runs;
  }

  // A row as a screen reader should have it in the text document: the pictures' glyphs blanked
  // (so that the columns stay where they are), trailing blanks dropped.
  const readableRow = (text) => text.replace(PICTURE_GLYPHS, " ").trimEnd();
  // A row as it is said: readable, with its runs of blanks as one.
  const spokenRow = (text) => readableRow(text).replace(/\s+/g, " ").trim();

  // The main menu's highlighted row (from 0) while the menu waits for its key, or -1: the one
  // item row reversed all along the item's width, with the cursor where the menu puts it.
  function menuHighlight(attributes, cursor) {
    if (cursor.shown || cursor.row !== MENU_CURSOR.row || cursor.column !== MENU_CURSOR.column) return -1;
    const reversed = [];
    for (let r = MENU_FIRST_ROW; r <= MENU_LAST_ROW; r++) {
      const item = attributes[r].slice(0, MENU_COLUMNS);
      if (item === "r".repeat(MENU_COLUMNS)) reversed.push(r);
      else if (item.includes("r")) return -1;
    }
    return reversed.length === 1 ? reversed[0] : -1;
  }

  // The keys that choose the menu item at a row and column (from 0), as a user types them:
  // Up or Down to it, then Enter; null where there is no menu item.
  function menuKeys(attributes, cursor, row, column) {
    const highlight = menuHighlight(attributes, cursor);
    if (highlight < 0 || row < MENU_FIRST_ROW || row > MENU_LAST_ROW) return null;
    if (column < 0 || column >= MENU_COLUMNS) return null;
    const steps = row - highlight;
    return [...Array(Math.abs(steps)).fill(steps > 0 ? "Down" : "Up"), "Enter"];
  }

  // What screen-reader mode says for a new screen, given what it said last ({ rows, item }):
  // the changed rows that say anything, then the newly highlighted menu item with "selected";
  // at most SPOKEN_ROWS_MAX lines.
  function speechOf(rows, attributes, cursor, said) {
    const spoken = rows.map(spokenRow);
    const highlight = menuHighlight(attributes, cursor);
    const item = highlight < 0 ? null : spokenRow(rows[highlight].slice(0, MENU_COLUMNS));
    const selected = item !== null && item !== said.item ? [`${item} selected`] : [];
    const changed = spoken.filter((text, r) => text !== "" && text !== said.rows[r]);
    const lines = [...changed.slice(0, SPOKEN_ROWS_MAX - selected.length), ...selected];
    return { lines, said: { rows: spoken, item } };
  }

  // The text document of the screen and where its caret stands: on the highlighted menu item at
  // the menu, otherwise where the cursor is.
  function screenDocument(rows, attributes, cursor) {
    const lines = rows.map(readableRow);
    const highlight = menuHighlight(attributes, cursor);
    const row = highlight >= 0 ? highlight : cursor.row - 1;
    const column = highlight >= 0 ? 0 : cursor.column - 1;
    lines[row] = lines[row].padEnd(column);  // the blanks up to the cursor stay
    let caret = column;
    for (let r = 0; r < row; r++) caret += lines[r].length + 1;
    return { text: lines.join("\n"), caret };
  }

  const lineCount = (text) => (text.match(/\n/g) || []).length;

  // The rows of a CSV text (RFC 4180: quoted fields, CRLF or LF line ends), each an array of
  // fields.
  function csvRows(text) {
    const rows = [];
    let row = [];
    let field = "";
    let quoted = false;
    for (let i = 0; i < text.length; i++) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') field += text[++i];
        else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"') quoted = true;
      else if (c === ",") { row.push(field); field = ""; }
      else if (c === "\n" || c === "\r") {
        if (c === "\r" && text[i + 1] === "\n") i++;
        row.push(field);
        rows.push(row);
        row = [];
        field = "";
      } else field += c;
    }
    if (field !== "" || row.length > 0) rows.push([...row, field]);
    return rows;
  }

  // A field as a panel shows it: a number printed to all its digits rounded to SHOWN_DIGITS
  // significant ones; any other text as it is.
  function shownField(text) {
    const digits = text.replace(/e.*$/i, "").replace(/\D/g, "").replace(/^0+/, "").length;
    if (digits <= SHOWN_DIGITS + 4 || !Number.isFinite(Number(text))) return text;
    return String(Number(Number(text).toPrecision(SHOWN_DIGITS)));
  }

  // A table of a form's CSV: { head, body }, the columns titled, the empty columns left out
  // (those that do not apply, such as a capacity not given), a cheapest row marked "yes".
  function tableOfCsv(text) {
    const [header, ...rows] = csvRows(text);
    const kept = header.map((_, i) => i).filter((i) => rows.some((row) => (row[i] || "") !== ""));
    const cell = (name, value) => (name === "cheapest" ? (value === "1" ? "yes" : "") : shownField(value || ""));
    return {
      head: kept.map((i) => COLUMN_TITLES[header[i]] || header[i]),
      body: rows.map((row) => kept.map((i) => cell(header[i], row[i]))),
    };
  }

  // What a chart says for its picture's text: its title and its description.
  function chartText(svg) {
    const decode = (text) => text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"')
      .replace(/&#39;|&apos;/g, "'").replace(/&amp;/g, "&");
    const part = (tag) => {
      const match = new RegExp(`<${tag}>([^<]*)</${tag}>`).exec(svg);
      return match ? decode(match[1]).trim() : "";
    };
    return [part("title"), part("desc")].filter(Boolean).join(". ");
  }

  // A refusal as the panels say it: the form's lines on standard error, without "waitline: ".
  const refusalText = (err) => err.trim().split("\n").map((line) => line.replace(/^waitline: /, "")).join(" ");

  // A command line of a form, its option first unless it is among the arguments already.
  const formArgs = (option, args) => {
    const list = Array.from(args || [], String);
    return list.includes(option) ? list : [option, ...list];
  };

  // ---- the page's state -----------------------------------------------------------------------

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

  const opened = parsed(read(session, OPENED_KEY));
  if (opened) session.removeItem(OPENED_KEY);
  const keptDataSet = parsed(read(local, DATA_SET_KEY));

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
    held: false,     // the output is held (Ctrl-S, Pause)
    echo: false,     // the printer echo is on (Ctrl-P)
    printout: "",
    printoutLines: 0,
    printoutKept: true,     // the printout's last store succeeded
    printoutSaveTimer: null,
    dataSet: { name: "waitline.toml", text: "" },  // as the program last kept it
    dataSetKept: true,
    reader: read(local, READER_KEY) === "on",  // screen-reader mode
    said: { rows: [], item: null },  // what screen-reader mode said last
    saidAt: -Infinity,
    bells: 0,
    presents: 0,
    cursor: { row: 1, column: 1, shown: false },
    firstShown: null,  // when the title screen was first shown
    noteAction: null,  // what the status bar's button does
    calls: Promise.resolve(),  // the forms' calls, one after the other
    callArgs: [],      // the command line of the call running
    callOutput: null,  // { status, out, err, chart } once it is done
  };
  // The forms can be called once the program's runtime is up (it is asleep in its first key
  // wait by the time this resolves).
  let runtimeUp;
  const runtimeReady = new Promise((resolve) => { runtimeUp = resolve; });

  // ---- the status bar -------------------------------------------------------------------------

  // A line in the status bar, with a button that acts on it (null: none).
  function note(text, action = null) {
    el.note.textContent = text;
    el.noteAction.hidden = action === null;
    if (action) el.noteAction.textContent = action.label;
    state.noteAction = action ? action.run : null;
  }
  const downloadPrintoutAction = () => ({ label: "Download printout", run: downloadPrintout });
  const saveDataSetAction = () => ({ label: "Save data set", run: saveDataSet });

  // ---- drawing --------------------------------------------------------------------------------

  // One row as runs of text of one attribute each (a span for every run that is not normal).
  function drawRow(r) {
    const parts = runsOf(state.rows[r], state.attributes[r]).map(({ letter, text }) => {
      if (letter === "n") return document.createTextNode(text);
      const span = document.createElement("span");
      span.className = letter;
      span.textContent = text;
      return span;
    });
    rowElements[r].replaceChildren(...parts);
  }

  function show(cells, cursorRow, cursorColumn, cursorShown) {
    const shown = rowsOfCells(cells);
    for (let r = 0; r < ROWS; r++) {
      if (shown.rows[r] === state.rows[r] && shown.attributes[r] === state.attributes[r]) continue;
      state.rows[r] = shown.rows[r];
      state.attributes[r] = shown.attributes[r];
      drawRow(r);
    }
    state.cursor = { row: cursorRow, column: cursorColumn, shown: cursorShown };
    cursor.hidden = !cursorShown;
    cursor.style.left = `calc(${cursorColumn - 1} * var(--cell-width))`;
    cursor.style.top = `calc(${cursorRow} * var(--cell-height) - 0.2em)`;
    // On a reverse cell the cursor is drawn in the cell's own foreground.
    const under = state.attributes[cursorRow - 1][cursorColumn - 1];
    cursor.style.background = (ATTRIBUTE_LETTERS.indexOf(under) & REVERSE) ? "#000" : "";
    state.presents++;
    if (state.firstShown === null && state.rows[PROMPT_ROW].includes("Highlight actions")) {
      state.firstShown = performance.now();  // since the page began to load
    }
    if (!state.waiting && performance.now() - state.saidAt >= SPEAK_INTERVAL_MS) speak();
  }

  // The screen as large as the window allows above the bar, in the proportion of its cells. A
  // cell is a whole number of pixels wide where it can be, so that blocks meet without seams.
  function fitScreen() {
    const fit = Math.min((window.innerWidth - SCREEN_MARGIN_PX) / COLUMNS,
                         ((window.innerHeight - SCREEN_MARGIN_PX - el.bar.offsetHeight) / ROWS) *
                         (CELL_WIDTH_EM / CELL_HEIGHT_EM));
    const width = fit >= 6 ? Math.floor(fit) : fit;
    el.screen.style.fontSize = `${width / CELL_WIDTH_EM}px`;
  }

  function status(held, echo) {
    state.held = held;
    state.echo = echo;
    el.pause.textContent = held ? "Resume" : "Pause";
    el.echoMark.hidden = !echo;
  }

  // ---- screen-reader mode ---------------------------------------------------------------------

  // Says what changed since it last spoke, and brings the text document up to date.
  function speak() {
    if (!state.reader) return;
    state.saidAt = performance.now();
    const { lines, said } = speechOf(state.rows, state.attributes, state.cursor, state.said);
    state.said = said;
    if (lines.length > 0) el.spoken.textContent = lines.join("\n");
    const { text, caret } = screenDocument(state.rows, state.attributes, state.cursor);
    if (el.screenText.value !== text) el.screenText.value = text;
    el.screenText.setSelectionRange(caret, caret);
  }

  function setReader(on) {
    state.reader = on;
    store(READER_KEY, on ? "on" : "off");
    el.screenReader.setAttribute("aria-checked", String(on));
    el.screenReader.querySelector(".switch-state").textContent = on ? "on" : "off";
    el.screenTextPart.hidden = !on;
    el.spoken.textContent = "";
    state.said = { rows: [], item: null };  // switched on, it says the screen as it stands
    speak();
    fitScreen();
  }

  // ---- keys -----------------------------------------------------------------------------------

  function queueKey(name) {
    if (state.ended || state.keys.length >= KEYS_AHEAD) return;  // a key held down while busy
    state.keys.push(name);
    state.typedAt.push(performance.now());
  }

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

  // Keys go to the program while the focus is on the screen (or on nothing, or on the screen
  // keyboard's field); on a control they do what they do there.
  const keysGoToProgram = () => [null, document.body, el.screen, el.typing].includes(document.activeElement);

  function onKeyDown(event) {
    const name = keyName(event);
    if (name === null || TERMINAL_ONLY_KEYS.has(name)) return;  // a screen keyboard's "Unidentified" too
    if (!keysGoToProgram() && !PROGRAM_CONTROL_KEYS.has(name)) return;
    const modified = event.ctrlKey || event.altKey;
    if (!modified || PROGRAM_CONTROL_KEYS.has(name)) event.preventDefault();
    queueKey(name);
  }

  // The cell (row and column from 0) under a point of the screen.
  function cellAt(event) {
    const box = el.screen.getBoundingClientRect();
    return { row: Math.floor(((event.clientY - box.top) / box.height) * ROWS),
             column: Math.floor(((event.clientX - box.left) / box.width) * COLUMNS) };
  }

  // The keys a click on the screen gives: those of the menu item under it, while the menu waits
  // for its key with every key typed taken.
  function clickKeys(event) {
    if (!state.waiting || state.keys.length > 0) return null;
    const { row, column } = cellAt(event);
    return menuKeys(state.attributes, state.cursor, row, column);
  }

  // ---- a touch screen -------------------------------------------------------------------------

  function keepTyping() {
    el.typing.value = KEPT_BLANKS;
    el.typing.setSelectionRange(KEPT_BLANKS.length, KEPT_BLANKS.length);
  }

  // A screen keyboard types into the text field kept out of sight: what it inserts becomes keys,
  // and a deletion of the blanks kept in it is Backspace.
  function onTyping(event) {
    const value = el.typing.value;
    if (event.inputType === "insertLineBreak") queueKey("Enter");
    else if (value.length < KEPT_BLANKS.length) queueKey("Bksp");
    else {
      for (const c of value.slice(KEPT_BLANKS.length)) {
        if (c === "\n") queueKey("Enter");
        else if (c === " ") queueKey("Space");
        else if (c > " " && c <= "~") queueKey(c);
      }
    }
    keepTyping();
  }

  function showTouchKeys() {
    if (!el.touchKeys.hidden || state.ended) return;
    el.touchKeys.hidden = false;
    fitScreen();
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

  function showPrintoutText() {
    el.printout.textContent = state.printout;
    el.printoutSize.textContent = state.printoutLines === 0
      ? "The printout is empty: F12 prints the screen, Ctrl-P echoes the text."
      : `The printout has ${state.printoutLines} lines.`;
    el.clearPrintout.disabled = state.printout === "";
  }

  function print(text) {
    state.printout += text;
    state.printoutLines += lineCount(text);
    showPrintoutText();
    clearTimeout(state.printoutSaveTimer);
    state.printoutSaveTimer = setTimeout(keepPrintout, PRINTOUT_SAVE_DELAY_MS);
  }

  // Stores the printout now; whether it is kept. One too large to keep is not dropped in
  // silence: the status bar says so and offers the download, and a reload says it is gone.
  function keepPrintout() {
    clearTimeout(state.printoutSaveTimer);
    state.printoutSaveTimer = null;
    const kept = store(PRINTOUT_KEY, state.printout);
    if (kept) forget(PRINTOUT_LOST_KEY);
    else {
      forget(PRINTOUT_KEY);  // an older printout would come back as if it were this one
      store(PRINTOUT_LOST_KEY, String(state.printoutLines));
      if (state.printoutKept) {
        note(local ? `The printout (${state.printoutLines} lines) is too large for this browser to keep over a reload: download it to keep it.`
                   : "This browser keeps nothing over a reload: download the printout to keep it.",
             downloadPrintoutAction());
      }
    }
    state.printoutKept = kept;
    return kept;
  }

  function clearPrintout() {
    if (!window.confirm(`Clear the printout? Its ${state.printoutLines} lines are lost unless you download them first.`)) return;
    state.printout = "";
    state.printoutLines = 0;
    showPrintoutText();
    const wasKept = state.printoutKept;
    if (keepPrintout() && !wasKept) note("");
  }

  function downloadText(name, text) {
    const blob = new Blob([text], { type: "text/plain;charset=utf-8" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  const downloadPrintout = () => downloadText("waitline-print.txt", state.printout);

  function togglePrintout() {
    el.printout.hidden = !el.printout.hidden;
    el.showPrintout.textContent = el.printout.hidden ? "Show printout" : "Hide printout";
    el.showPrintout.setAttribute("aria-expanded", String(!el.printout.hidden));
  }

  // ---- data sets ------------------------------------------------------------------------------

  // The program keeps its session's file here after every completed entry.
  function keepFile(name, text) {
    const changed = text !== state.dataSet.text || name !== state.dataSet.name;
    state.dataSet = { name, text };
    if (!changed && state.dataSetKept) return;
    const kept = store(DATA_SET_KEY, JSON.stringify(state.dataSet));
    if (!kept && state.dataSetKept) {
      note("This browser cannot keep the data set over a reload: save it to keep it.", saveDataSetAction());
    }
    state.dataSetKept = kept;
  }

  const saveDataSet = () => downloadText(state.dataSet.name, state.dataSet.text);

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

  function openDataSet(file) {
    if (file.size > DATA_SET_MAX_BYTES) {
      note(`${file.name} is too large to be a data set.`);
      return;
    }
    // The bytes as they are, one character each: the program reads them as the terminal reads
    // a file (decoding them here would drop a byte-order mark and mend bytes that are not UTF-8).
    file.arrayBuffer().then((buffer) => {
      const bytes = Array.from(new Uint8Array(buffer), (byte) => String.fromCharCode(byte)).join("");
      try {
        session.setItem(OPENED_KEY, JSON.stringify({ name: file.name, bytes }));
      } catch (error) {
        note("This browser keeps nothing over a reload of the page: no data set can be opened.");
        return;
      }
      if (!restart("opening a data set")) session.removeItem(OPENED_KEY);
    }, () => { note(`${file.name} could not be read.`); });
  }

  function newDataSet() {
    if (!window.confirm("Go back to the demonstration data? The data set you have entered is lost unless you save it first.")) return;
    forget(DATA_SET_KEY);
    if (!restart("a new data set")) store(DATA_SET_KEY, JSON.stringify(state.dataSet));
  }

  // ---- the forms the page calls, and their panels ---------------------------------------------
  // Each call runs between the program's key waits (it is asleep then) and leaves the program's
  // state as it was; a long run goes in slices of LONG_RUN_SLICE_MS with the page and the
  // program running between them.

  // Queues a call after those before it; a Promise of what `work` gives.
  function queueCall(work) {
    const run = () => runtimeReady.then(() => {
      if (state.ended) throw new Error("Waitline has ended: reload the page to call it again.");
      return work();
    });
    const done = state.calls.then(run, run);
    state.calls = done.catch(() => {});
    return done;
  }

  // A form on a command line: a Promise of { status, out, err, chart }.
  const callForm = (form, args) => queueCall(() => {
    state.callArgs = args;
    state.callOutput = null;
    Module._waitline_call(FORMS[form]);
    return state.callOutput;
  });

  // A long run (--steady) in slices, `progress` told the share done after each: a Promise of
  // { status, out, err, chart }.
  const callLongRun = (args, progress = () => {}) => queueCall(() => new Promise((resolve, reject) => {
    state.callArgs = args;
    state.callOutput = null;
    Module._waitline_long_run_begin();
    const slice = () => {
      if (state.ended) {
        reject(new Error("Waitline has ended: reload the page to call it again."));
        return;
      }
      try {
        progress(Module._waitline_long_run_advance(LONG_RUN_SLICE_MS));
      } catch (error) {
        reject(error);
        return;
      }
      if (state.callOutput) resolve(state.callOutput);
      else setTimeout(slice, 0);
    };
    slice();
  }));

  // What the native program prints for a call: { status, out, err }.
  const printed = ({ status, out, err }) => ({ status, out, err });

  function fillTable(table, caption, { head, body }) {
    table.replaceChildren();
    table.createCaption().textContent = caption;
    const headRow = table.createTHead().insertRow();
    for (const title of head) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = title;
      headRow.appendChild(th);
    }
    const tbody = table.createTBody();
    for (const cells of body) {
      const row = tbody.insertRow();
      cells.forEach((text, i) => {
        const cell = document.createElement(i === 0 ? "th" : "td");
        if (i === 0) cell.scope = "row";
        cell.textContent = text;
        row.appendChild(cell);
      });
    }
    table.hidden = false;
  }

  function showChart(img, svg) {
    img.hidden = svg === "";
    if (svg === "") return;
    img.alt = chartText(svg);
    img.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
  }

  function hidePanelResults(...parts) {
    for (const part of parts) part.hidden = true;
  }

  // A panel's CSV table and chart, or (the form refused) its refusal in the status line with
  // both hidden. Whether the form ran.
  function showTableAndChart(output, table, chart, status, caption) {
    if (output.status !== 0) {
      hidePanelResults(table, chart);
      status.textContent = refusalText(output.err);
      return false;
    }
    fillTable(table, caption, tableOfCsv(output.out));
    showChart(chart, output.chart);
    return true;
  }

  // Run figures: the chart, the figures and the fit tests of the data set as it stands.
  function runFigures() {
    el.figuresPanel.hidden = false;
    el.figuresStatus.textContent = "Running the data set as it stands...";
    const outputs = [callForm("chart", []), callForm("figures", ["--figures", "--csv"]),
                     callForm("fit", ["--fit", "--csv"])];
    Promise.all(outputs).then(([chart, figures, fit]) => {
      if (chart.status !== 0) {
        hidePanelResults(el.figuresChart, el.figuresTable, el.fitTable);
        el.figuresStatus.textContent = refusalText(chart.err);
        return;
      }
      showChart(el.figuresChart, chart.out);
      fillTable(el.figuresTable, "Measured figures (waits in time units, numbers in customers)", tableOfCsv(figures.out));
      fillTable(el.fitTable, "Chi-square tests of exponential gaps and durations", tableOfCsv(fit.out));
      el.figuresStatus.textContent = `${chartText(chart.out).split(". ")[0]}.`;
    }, (error) => { el.figuresStatus.textContent = error.message; });
    el.figuresPanel.scrollIntoView({ block: "nearest" });
  }

  function closeFigures() {
    el.figuresPanel.hidden = true;
    el.runFigures.focus({ preventScroll: true });
  }

  function togglePanel(panel, button) {
    panel.hidden = !panel.hidden;
    button.setAttribute("aria-expanded", String(!panel.hidden));
    if (!panel.hidden) panel.scrollIntoView({ block: "nearest" });
  }

  const fieldArgs = (fields) => fields.flatMap(([option, input]) => [option, input.value.trim()]);

  function runLongRun(event) {
    event.preventDefault();
    const args = ["--steady", ...fieldArgs([
      ["--model", el.longRunModel], ["--lambda", el.longRunLambda], ["--mu", el.longRunMu],
      ["--customers", el.longRunCustomers], ["--replications", el.longRunReplications],
      ["--seed", el.longRunSeed]]), "--csv"];
    el.runLongRun.disabled = true;
    el.longRunProgress.value = 0;
    el.longRunStatus.textContent = "The long run is running.";
    callLongRun(args, (done) => { el.longRunProgress.value = done; }).then((output) => {
      if (!showTableAndChart(output, el.longRunTable, el.longRunChart, el.longRunStatus,
                             "Measures over the replications, beside the steady state")) return;
      el.longRunStatus.textContent = "The long run is done.";
    }, (error) => { el.longRunStatus.textContent = error.message; })
      .finally(() => { el.runLongRun.disabled = state.ended; });
  }

  function runWhatIf(event) {
    event.preventDefault();
    const args = ["--solve", ...fieldArgs([
      ["--lambda", el.whatIfLambda], ["--mu", el.whatIfMu], ["--servers", el.whatIfServers],
      ["--server-cost", el.whatIfServerCost], ["--waiting-cost", el.whatIfWaitingCost]]), "--csv"];
    callForm("solve", args).then((output) => {
      if (!showTableAndChart(output, el.whatIfTable, el.whatIfChart, el.whatIfStatus,
                             "The textbook figures of each queue (an empty cell: no steady state)")) return;
      el.whatIfStatus.textContent = output.chart === "" ? "One queue makes no chart." : "";
    }, (error) => { el.whatIfStatus.textContent = error.message; });
  }

  // ---- the end --------------------------------------------------------------------------------

  function end() {
    state.ended = true;
    dropKeys();
    window.removeEventListener("keydown", onKeyDown, true);
    window.removeEventListener("resize", fitScreen);
    if (audio) audio.close();
    keepPrintout();
    el.screen.hidden = true;
    el.ended.hidden = false;
    el.touchKeys.hidden = true;
    el.typing.blur();
    for (const button of [el.pause, el.openDataSet, el.newDataSet, el.runFigures, el.runLongRun,
                          el.runWhatIf]) button.disabled = true;
  }

  // ---- the contract with console/web.cpp ------------------------------------------------------
  // Its EM_JS imports and what each calls here:
  //   page_show(cells, count, row, column, shown)  show: the 25 x 80 cells and the cursor
  //   page_status(held, echo)                      status: the pause and the printer echo
  //   page_take_key(name, size)                    takeKey: the next key name, or null
  //   page_drop_keys()                             dropKeys: forget the keys typed ahead
  //   page_waiting(waiting)                        waiting: a key wait begins or ends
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
  //   _waitline_call(form)                         a form (FORMS) on callArgs, to callDone
  //   _waitline_long_run_begin()                   a long run begun on callArgs
  //   _waitline_long_run_advance(ms)               a slice of it; the share done; callDone at the end
  //   page_call_arg_count / _length / _copy(i ...) callArgs: the call's command line
  //   page_call_done(status, out ..., err ..., chart ...)
  //                                                callDone: { status, out, err, chart }
  window.Module = {
    page: {
      show,
      status,
      takeKey,
      dropKeys,
      waiting: (waiting) => {
        state.waiting = waiting;
        if (waiting) speak();
      },
      bell,
      print,
      end,
      openedFile: () => opened,
      keptFile: () => keptDataSet,
      keepFile,
      note: (text) => note(text),
      get callArgs() { return state.callArgs; },
      callDone: (output) => { state.callOutput = output; },
    },
    onRuntimeInitialized: () => runtimeUp(),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The program stopped on a fault: say so rather than leave a dead screen.
    onAbort: () => {
      note("Waitline has stopped on a fault. Reload the page to start again.");
      window.removeEventListener("keydown", onKeyDown, true);
    },
  };

  // For tests and tools: the screen as the page shows it, and the data set.
  window.waitline = {
    rows: () => state.rows.slice(),              // 25 strings of 80 glyphs
    attributes: () => state.attributes.slice(),  // 25 strings of 80 letters: n r b x
    cursor: () => ({ ...state.cursor }),  // row and column from 1, and whether it shows
    printout: () => state.printout,
    dataSet: () => state.dataSet.text,   // the TOML text "Save data set" downloads
    waiting: () => state.waiting && state.keys.length === 0,  // for the next key, all taken
    ended: () => state.ended,
    bells: () => state.bells,
    presents: () => state.presents,
    titleShownAfter: () => state.firstShown,  // ms from the start of loading to the title
    keyDelays: () => state.keyDelays.slice(),  // ms from typing to the program taking the key
    // The batch forms, on an array of their options: Promises of { status, out, err }, what
    // the native program prints for them (its exit status, standard output and error).
    steady: (args) => callLongRun(formArgs("--steady", args)).then(printed),
    solve: (args) => callForm("solve", formArgs("--solve", args)).then(printed),
    figures: (args) => callForm("figures", formArgs("--figures", args)).then(printed),  // of the data set as it stands
    fit: (args) => callForm("fit", formArgs("--fit", args)).then(printed),
    chart: () => callForm("chart", []).then(printed),
  };

  // ---- the listeners, and the start -----------------------------------------------------------

  function wire() {
    window.addEventListener("keydown", onKeyDown, true);
    window.addEventListener("resize", fitScreen);
    new ResizeObserver(fitScreen).observe(el.bar);
    window.addEventListener("pagehide", keepPrintout);

    // The screen: a click takes the focus, and on a menu item gives its keys.
    el.screen.addEventListener("click", (event) => {
      el.screen.focus({ preventScroll: true });
      for (const key of clickKeys(event) || []) queueKey(key);
    });
    el.screen.addEventListener("mousemove", (event) => {
      el.screen.style.cursor = clickKeys(event) ? "pointer" : "";
    });

    // A touch screen: a tap shows the touch keys; their buttons keep the focus where it is, so
    // that the screen keyboard stays up.
    window.addEventListener("pointerdown", (event) => {
      if (event.pointerType === "touch") showTouchKeys();
    }, true);
    el.touchKeys.addEventListener("pointerdown", (event) => event.preventDefault());
    el.touchKeys.addEventListener("click", (event) => {
      const button = event.target.closest("button");
      if (!button) return;
      if (button === el.showKeyboard) el.typing.focus();
      else queueKey(button.dataset.key);
    });
    el.typing.addEventListener("focus", () => {
      keepTyping();
      el.screen.classList.add("typing-here");
    });
    el.typing.addEventListener("blur", () => el.screen.classList.remove("typing-here"));
    el.typing.addEventListener("input", onTyping);

    // The controls.
    el.pause.addEventListener("click", () => queueKey(state.held ? "Ctrl-Q" : "Ctrl-S"));
    el.screenReader.addEventListener("click", () => setReader(!state.reader));
    el.openDataSet.addEventListener("click", () => {
      el.dataSetFile.value = "";
      el.dataSetFile.click();
    });
    el.dataSetFile.addEventListener("change", () => {
      if (el.dataSetFile.files.length > 0) openDataSet(el.dataSetFile.files[0]);
    });
    el.saveDataSet.addEventListener("click", saveDataSet);
    el.newDataSet.addEventListener("click", newDataSet);
    el.showPrintout.addEventListener("click", togglePrintout);
    el.downloadPrintout.addEventListener("click", downloadPrintout);
    el.clearPrintout.addEventListener("click", clearPrintout);
    el.runFigures.addEventListener("click", runFigures);
    el.closeFigures.addEventListener("click", closeFigures);
    el.showLongRun.addEventListener("click", () => togglePanel(el.longRunPanel, el.showLongRun));
    el.showWhatIf.addEventListener("click", () => togglePanel(el.whatIfPanel, el.showWhatIf));
    el.longRunForm.addEventListener("submit", runLongRun);
    el.whatIfForm.addEventListener("submit", runWhatIf);
    el.noteAction.addEventListener("click", () => { if (state.noteAction) state.noteAction(); });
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
  }

  for (let r = 0; r < ROWS; r++) {
    const row = document.createElement("div");
    row.className = "row";
    el.screen.appendChild(row);
    rowElements.push(row);
    state.rows.push(" ".repeat(COLUMNS));
    state.attributes.push("n".repeat(COLUMNS));
    drawRow(r);
  }
  cursor.id = "cursor";
  cursor.hidden = true;
  el.screen.appendChild(cursor);

  wire();
  showPrintoutText();
  const keptPrintout = read(local, PRINTOUT_KEY);
  if (keptPrintout) print(keptPrintout);
  const lost = read(local, PRINTOUT_LOST_KEY);
  if (lost !== null) {
    forget(PRINTOUT_LOST_KEY);
    note(`The printout of the last visit (${lost} lines) was too large for this browser to keep.`);
  }
  if (state.reader) setReader(true);
  if (window.matchMedia("(any-pointer: coarse)").matches) showTouchKeys();
  fitScreen();
  el.screen.focus({ preventScroll: true });
})();
