// The screen: draws the 25 x 80 cells the program hands over (glyph, reverse, blink) and its
// cursor, and keeps the screen as large as the window allows. It owns the screen's element and
// the rows, attributes and cursor last shown; it reads no key and speaks nothing.
//
// Also the one helper every module uses to reach its elements: elementsOf.

export const ROWS = 25;
export const COLUMNS = 80;
const ATTRIBUTE_LETTERS = "nrbx";  // normal, reverse, blink, both (bit 1 reverse, bit 2 blink)
const REVERSE = 1;
export const PROMPT_ROW = 23;  // from 0: row 24, where the program prompts

// The screen's cell: the font's advance wide, its ascent and descent high.
const CELL_WIDTH_EM = 1233 / 2048;
const CELL_HEIGHT_EM = 2384 / 2048;
const SCREEN_MARGIN_PX = 8;  // room around the screen for its focus outline
// The smallest the screen's text gets, in CSS pixels: on a phone, 9; elsewhere this many device
// pixels per unit of the page's zoom (the device pixel ratio), so that zooming in always makes
// the text larger. A screen larger than the window scrolls within its region.
const PHONE_SMALLEST_FONT_PX = 9;
const SMALLEST_FONT_PER_ZOOM_PX = 11;

// The page's elements by id, as properties named in camel case ("long-run-table":
// longRunTable), looked up when used (so that a module can be loaded without a page).
export function elementsOf(ids) {
  const el = {};
  for (const id of ids) {
    Object.defineProperty(el, id.replace(/-(.)/g, (_, c) => c.toUpperCase()), {
      get: () => document.getElementById(id),
    });
  }
  return el;
}

const el = elementsOf(["screen", "bar"]);

// What the screen shows now.
export const shown = {
  rows: [],        // the text of each row as last shown
  attributes: [],  // the attribute letters of each row as last shown
  cursor: { row: 1, column: 1, shown: false },  // from 1
  presents: 0,     // screens shown so far
};
const rowElements = [];
let cursorElement = null;

// The 25 rows and their attribute letters from the program's cells (glyph in the low 16 bits,
// the attribute flags above).
export function rowsOfCells(cells) {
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
export function runsOf(text, letters) {
  const runs = [];
  let start = 0;
  for (let c = 1; c <= text.length; c++) {
    if (c < text.length && letters[c] === letters[start]) continue;
    runs.push({ letter: letters[start], text: text.slice(start, c) });
    start = c;
  }
  return runs;
}

// One row as runs of text of one attribute each (a span for every run that is not normal).
function drawRow(r) {
  const parts = runsOf(shown.rows[r], shown.attributes[r]).map(({ letter, text }) => {
    if (letter === "n") return document.createTextNode(text);
    const span = document.createElement("span");
    span.className = letter;
    span.textContent = text;
    return span;
  });
  rowElements[r].replaceChildren(...parts);
}

// Shows the program's cells and cursor; the rows (from 0) that changed.
export function showCells(cells, cursorRow, cursorColumn, cursorShown) {
  const next = rowsOfCells(cells);
  const changed = [];
  for (let r = 0; r < ROWS; r++) {
    if (next.rows[r] === shown.rows[r] && next.attributes[r] === shown.attributes[r]) continue;
    shown.rows[r] = next.rows[r];
    shown.attributes[r] = next.attributes[r];
    drawRow(r);
    changed.push(r);
  }
  shown.cursor = { row: cursorRow, column: cursorColumn, shown: cursorShown };
  cursorElement.hidden = !cursorShown;
  cursorElement.style.left = `calc(${cursorColumn - 1} * var(--cell-width))`;
  cursorElement.style.top = `calc(${cursorRow} * var(--cell-height) - 0.2em)`;
  // On a reverse cell the cursor is drawn in the cell's own foreground.
  const under = shown.attributes[cursorRow - 1][cursorColumn - 1];
  cursorElement.style.background = (ATTRIBUTE_LETTERS.indexOf(under) & REVERSE) ? "#000" : "";
  shown.presents++;
  return changed;
}

// The screen as large as the window allows above the bar, in the proportion of its cells, and
// never smaller than the smallest font. A cell is a whole number of pixels wide where it can
// be, so that blocks meet without seams.
export function fitScreen() {
  const fit = Math.min((window.innerWidth - SCREEN_MARGIN_PX) / COLUMNS,
                       ((window.innerHeight - SCREEN_MARGIN_PX - el.bar.offsetHeight) / ROWS) *
                       (CELL_WIDTH_EM / CELL_HEIGHT_EM));
  const width = fit >= 6 ? Math.floor(fit) : fit;
  const smallest = window.matchMedia("(any-pointer: coarse)").matches ? PHONE_SMALLEST_FONT_PX
    : SMALLEST_FONT_PER_ZOOM_PX * window.devicePixelRatio;
  el.screen.style.fontSize = `${Math.max(width / CELL_WIDTH_EM, smallest)}px`;
}

// The cell (row and column from 0) under a point of the screen.
export function cellAt(event) {
  const box = el.screen.getBoundingClientRect();
  return { row: Math.floor(((event.clientY - box.top) / box.height) * ROWS),
           column: Math.floor(((event.clientX - box.left) / box.width) * COLUMNS) };
}

// Makes the 25 blank rows and the cursor.
export function startScreen() {
  for (let r = 0; r < ROWS; r++) {
    const row = document.createElement("div");
    row.className = "row";
    el.screen.appendChild(row);
    rowElements.push(row);
    shown.rows.push(" ".repeat(COLUMNS));
    shown.attributes.push("n".repeat(COLUMNS));
    drawRow(r);
  }
  cursorElement = document.createElement("div");
  cursorElement.id = "cursor";
  cursorElement.hidden = true;
  el.screen.appendChild(cursorElement);
}
