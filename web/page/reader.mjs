// The reader: what a screen reader is given. In screen-reader mode it hands every line of
// scrolling output to a log region as it is written, says the rows that changed at each key
// wait, reads the whole screen on Alt+R, and keeps the screen as a text document. In any mode it
// says the page's results aloud (announce) in a polite status region. It owns the switch, the
// live regions and the text document; it reads the screen and the zones, and never writes them.
//
// What is said is made from the screen's text by one pure function, spokenText, with a table of
// rules (SPOKEN_RULES): no pictures, counts for bars, one pause between fields. The reports as a
// document (reportDocument) are made by the same rules.

import { elementsOf, fitScreen, shown } from "./screen.mjs";
import { addPageKey, chosenZone } from "./keys.mjs";
import { keepSwitch, keptSwitch } from "./storage.mjs";

const READER_KEY = "waitline-screen-reader";  // the switch kept: "on" or "off"
// At a key wait, the changed rows said at most; past it the rest is offered (Alt+R).
export const SPOKEN_ROWS_MAX = 20;
const LOG_LINES_KEPT = 1000;  // the log region keeps the last lines (each was said as it came)
const FIELD_BREAK = "\u2063";  // marks where one field of a row ends and the next begins

const el = elementsOf(["screen-reader", "screen-text-part", "screen-text", "spoken", "output-log",
                       "announced", "read-screen"]);

// ---- spoken text ----------------------------------------------------------------------------

const count = (run) => ` ${FIELD_BREAK}${[...run].length}${FIELD_BREAK} `;
// The rules, in the order they apply: what each is for, what it finds, what it leaves.
export const SPOKEN_RULES = [
  ["a bar of faces or blocks is its count", /[☺☻■]+/g, count],
  ["a rule of tildes, dashes or equals signs is dropped", /[~\-=_]{4,}|~{3,}/g, ` ${FIELD_BREAK} `],
  ["frames, shades and blocks part fields and are dropped", /[\u2500-\u259f]+/g, ` ${FIELD_BREAK} `],
  ["a dot leader is one space", /(?:\s*\.){2,}(?=\s*\S)\s*/g, " "],
  ["the pointers, the server pictures and the marks are dropped", /[►◄▲▼∩Φ♦Σ•○◘◙♪♫☼]/g, " "],
  ["a square root is named", /√/g, "root "],
  ["an arrow is named", /[↑↓←→]/g, (a) => ({ "↑": " up ", "↓": " down ", "←": " left ", "→": " right " })[a]],
  ["blanks beside an equals sign are one space", /\s{3,}(?==)|(?<==)\s{3,}/g, " "],
  ["three blanks or more part fields", /\s{3,}/g, ` ${FIELD_BREAK} `],
  ["fields are parted by a pause", new RegExp(`\\s*(?:${FIELD_BREAK}\\s*)+`, "g"), ", "],
  ["blanks are one space", /\s+/g, " "],
  ["a pause at either end is dropped", /^[\s,]+|[\s,]+$/g, ""],
];

// What a row of the screen says: the rules applied in turn. `breaks` are the columns (from 0)
// where a field ends that the layout knows of (a menu item's zone), read as a pause.
export function spokenText(row, breaks = []) {
  let text = row;
  for (const column of [...breaks].sort((a, b) => b - a)) {
    text = `${text.slice(0, column)}${FIELD_BREAK}${text.slice(column)}`;
  }
  for (const [, pattern, replacement] of SPOKEN_RULES) text = text.replace(pattern, replacement);
  return text;
}

// A row as the text document has it: the pictures blanked (so that the columns stay where they
// are), trailing blanks dropped.
const readableRow = (text) => text.replace(/[\u2500-\u259f]/g, " ").trimEnd();

// What is said at a key wait, given what was said at the last one ({ rows, item }) and the lines
// the log said since (their spoken text): the changed rows that say anything and were not in the
// log, the first SPOKEN_ROWS_MAX of them and then how many more there are, then the newly chosen
// zone's text with "selected".
export function speechOf(rows, zone, said, logged = new Set()) {
  const spoken = rows.map((row, r) => spokenText(row, zone && zone.row === r ? [zone.last + 1] : []));
  const item = zone ? spokenText(rows[zone.row].slice(zone.first, zone.last + 1)) : null;
  const selected = item !== null && item !== said.item ? [`${item} selected`] : [];
  const changed = spoken.filter((text, r) => text !== "" && text !== said.rows[r] && !logged.has(text));
  const lines = changed.slice(0, SPOKEN_ROWS_MAX);
  if (changed.length > lines.length) {
    lines.push(`${changed.length - lines.length} more rows: press Alt+R to read the whole screen`);
  }
  return { lines: [...lines, ...selected], said: { rows: spoken, item } };
}

// ---- the reports as a document --------------------------------------------------------------

// Whether a line of a report is a row of a framed table.
const FRAMED = /[║│]/;

// The report (--report's text: screens parted by form feeds) as a document: for each screen,
// its blocks in order, a table ({ table: rows of cells }) for each run of framed lines of the
// same columns and a paragraph ({ text }) for each other line that says anything; all as
// spokenText has them. A column empty in every row (the frame's own edges) is left out.
export function reportDocument(report) {
  const withoutEmptyColumns = (block) => {
    if (!block.table) return block;
    const kept = block.table[0].map((_, c) => c).filter((c) => block.table.some((cells) => cells[c] !== ""));
    return { table: block.table.map((cells) => kept.map((c) => cells[c])) };
  };
  return report.split("\f").map((screen) => {
    const blocks = [];
    for (const line of screen.split("\n")) {
      if (FRAMED.test(line)) {
        const cells = line.split(/[║│]/).map((cell) => spokenText(cell));
        if (cells.every((cell) => cell === "")) continue;  // a frame's own line
        const last = blocks[blocks.length - 1];
        if (last && last.table && last.table[0].length === cells.length) last.table.push(cells);
        else blocks.push({ table: [cells] });
        continue;
      }
      const text = spokenText(line);
      if (text !== "") blocks.push({ text });
    }
    return blocks.map(withoutEmptyColumns);
  }).filter((blocks) => blocks.length > 0);
}

// The document's elements: a heading for each screen, a paragraph for each line, a table in its
// scrolling region for each run of framed lines.
export function reportElements(screens) {
  const parts = [];
  screens.forEach((blocks, i) => {
    const heading = document.createElement("h3");
    heading.textContent = `Screen ${i + 1} of ${screens.length}`;
    parts.push(heading);
    for (const block of blocks) {
      if (block.text !== undefined) {
        const p = document.createElement("p");
        p.textContent = block.text;
        parts.push(p);
        continue;
      }
      const width = Math.max(...block.table.map((cells) => cells.length));
      const table = document.createElement("table");
      block.table.forEach((cells, r) => {
        const row = table.insertRow();
        for (let c = 0; c < width; c++) {
          const cell = document.createElement(r === 0 ? "th" : "td");
          if (r === 0) cell.scope = "col";
          cell.textContent = cells[c] || "";
          row.appendChild(cell);
        }
      });
      const part = document.createElement("div");
      part.className = "table-part";
      part.appendChild(table);
      parts.push(part);
    }
  });
  return parts;
}

// ---- screen-reader mode ---------------------------------------------------------------------

const reader = {
  on: false,
  said: { rows: [], item: null },  // what was said at the last key wait
  logged: new Set(),  // the log's lines since the last key wait, as said
};

// The text document of the screen and where its caret stands: on the chosen zone at a menu,
// otherwise where the cursor is.
function screenDocument(rows, zone, cursor) {
  const lines = rows.map(readableRow);
  const row = zone ? zone.row : cursor.row - 1;
  const column = zone ? zone.first : cursor.column - 1;
  lines[row] = lines[row].padEnd(column);  // the blanks up to the cursor stay
  let caret = column;
  for (let r = 0; r < row; r++) caret += lines[r].length + 1;
  return { text: lines.join("\n"), caret };
}

function sayRows(lines) {
  if (lines.length > 0) el.spoken.textContent = lines.join("\n");
}

// At a key wait: says what changed since the last one, and brings the text document up to date.
export function speak() {
  if (!reader.on) return;
  const zone = chosenZone();
  const { lines, said } = speechOf(shown.rows, zone, reader.said, reader.logged);
  reader.said = said;
  reader.logged.clear();
  sayRows(lines);
  const { text, caret } = screenDocument(shown.rows, zone, shown.cursor);
  if (el.screenText.value !== text) el.screenText.value = text;
  el.screenText.setSelectionRange(caret, caret);
}

// A line of scrolling output: into the log, which says each line once, in order.
export function outputLine(text) {
  if (!reader.on) return;
  const said = spokenText(text);
  if (said === "") return;
  reader.logged.add(said);
  const line = document.createElement("div");
  line.textContent = said;
  el.outputLog.appendChild(line);
  while (el.outputLog.childElementCount > LOG_LINES_KEPT) el.outputLog.firstElementChild.remove();
}

// Alt+R and "Read the screen": all 25 rows that say anything.
function readScreen() {
  const lines = shown.rows.map((row) => spokenText(row)).filter((text) => text !== "");
  el.spoken.textContent = "";
  // A region told the same text again says nothing: it is emptied first, then filled.
  requestAnimationFrame(() => sayRows(lines.length > 0 ? lines : ["The screen is blank."]));
}

function setReader(on) {
  reader.on = on;
  keepSwitch(READER_KEY, on);
  el.screenReader.setAttribute("aria-checked", String(on));
  el.screenReader.querySelector(".switch-state").textContent = on ? "on" : "off";
  el.screenTextPart.hidden = !on;
  el.spoken.textContent = "";
  el.outputLog.replaceChildren();
  reader.said = { rows: [], item: null };  // switched on, it says the screen as it stands
  reader.logged.clear();
  speak();
  fitScreen();
}

export const readerOn = () => reader.on;

// ---- said aloud in any mode -----------------------------------------------------------------

// Says a result of the page (a button's, the end of a run, progress) in the polite status
// region, without moving the focus.
export function announce(text) {
  el.announced.textContent = "";
  requestAnimationFrame(() => { el.announced.textContent = text; });
}

export function startReader() {
  el.screenReader.addEventListener("click", () => setReader(!reader.on));
  el.readScreen.addEventListener("click", readScreen);
  addPageKey("Alt-R", readScreen);
  addPageKey("Alt-r", readScreen);
  if (keptSwitch(READER_KEY) === "on") setReader(true);
}
