// The reader: screen-reader mode. It says what changed on the screen through a polite live
// region and keeps the screen as a text document with its caret where the user is. It owns the
// switch, the live region and the text document; it reads the screen and the zones, and never
// writes them.

import { elementsOf, fitScreen, shown } from "./screen.mjs";
import { chosenZone } from "./keys.mjs";
import { keepSwitch, keptSwitch } from "./storage.mjs";

const READER_KEY = "waitline-screen-reader";  // the switch kept: "on" or "off"
// What screen-reader mode says: the rows that changed, at most this many, after each key wait
// and, while output runs, at most once in this many ms.
const SPOKEN_ROWS_MAX = 20;
export const SPEAK_INTERVAL_MS = 1000;
// Box-drawing and block glyphs: pictures, left out of what is said.
const PICTURE_GLYPHS = /[\u2500-\u259f]/g;

const el = elementsOf(["screen-reader", "screen-text-part", "screen-text", "spoken"]);

const reader = {
  on: false,
  said: { rows: [], item: null },  // what was said last
  saidAt: -Infinity,
};

// A row as a screen reader should have it in the text document: the pictures' glyphs blanked
// (so that the columns stay where they are), trailing blanks dropped.
const readableRow = (text) => text.replace(PICTURE_GLYPHS, " ").trimEnd();
// A row as it is said: readable, with its runs of blanks as one.
const spokenRow = (text) => readableRow(text).replace(/\s+/g, " ").trim();

// What screen-reader mode says for a new screen, given what it said last ({ rows, item }):
// the changed rows that say anything, then the newly chosen zone's text with "selected"; at
// most SPOKEN_ROWS_MAX lines.
function speechOf(rows, zone, said) {
  const spoken = rows.map(spokenRow);
  const item = zone ? spokenRow(rows[zone.row].slice(zone.first, zone.last + 1)) : null;
  const selected = item !== null && item !== said.item ? [`${item} selected`] : [];
  const changed = spoken.filter((text, r) => text !== "" && text !== said.rows[r]);
  const lines = [...changed.slice(0, SPOKEN_ROWS_MAX - selected.length), ...selected];
  return { lines, said: { rows: spoken, item } };
}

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

// Says what changed since it last spoke, and brings the text document up to date.
export function speak() {
  if (!reader.on) return;
  reader.saidAt = performance.now();
  const zone = chosenZone();
  const { lines, said } = speechOf(shown.rows, zone, reader.said);
  reader.said = said;
  if (lines.length > 0) el.spoken.textContent = lines.join("\n");
  const { text, caret } = screenDocument(shown.rows, zone, shown.cursor);
  if (el.screenText.value !== text) el.screenText.value = text;
  el.screenText.setSelectionRange(caret, caret);
}

// A screen shown while output runs: said at most once a SPEAK_INTERVAL_MS.
export function screenShown() {
  if (performance.now() - reader.saidAt >= SPEAK_INTERVAL_MS) speak();
}

function setReader(on) {
  reader.on = on;
  keepSwitch(READER_KEY, on);
  el.screenReader.setAttribute("aria-checked", String(on));
  el.screenReader.querySelector(".switch-state").textContent = on ? "on" : "off";
  el.screenTextPart.hidden = !on;
  el.spoken.textContent = "";
  reader.said = { rows: [], item: null };  // switched on, it says the screen as it stands
  speak();
  fitScreen();
}

export function startReader() {
  el.screenReader.addEventListener("click", () => setReader(!reader.on));
  if (keptSwitch(READER_KEY) === "on") setReader(true);
}
