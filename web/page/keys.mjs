// Keys: turns the keys typed, clicked and tapped into the key names the program's web back end
// reads (src/console/web.cpp) and queues them until the program takes them. It owns the queue,
// the clickable zones of the screen the program hands over, the touch keys and the screen
// keyboard's text field; it draws nothing on the screen.

import { cellAt, elementsOf } from "./screen.mjs";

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
const KEPT_BLANKS = "  ";  // what the screen keyboard's text field holds (a deletion: Bksp)

const el = elementsOf(["screen", "touch-keys", "show-keyboard", "typing"]);

const queue = {
  keys: [],        // key names typed and not yet taken by the program
  typedAt: [],     // when each of them was typed
  keyDelays: [],   // ms from typing to taking, of the last keys taken
  waiting: false,  // the program waits for a key
  stopped: false,  // the program has ended: no key is queued any more
  zones: [],       // [{ row, first, last, keys }], from 0, while the program waits for its key
  // The page's own keys (Alt+R ...): a name -> what it does, taken before the program sees it.
  pageKeys: new Map(),
};

// The letter of a letter key, from the character typed or else from the key's place.
function letterOf(event) {
  if (/^[a-zA-Z]$/.test(event.key)) return event.key.toUpperCase();
  const place = /^Key([A-Z])$/.exec(event.code);
  return place ? place[1] : null;
}

// The program's name of the key of a keydown event, or null for a key it does not take.
export function keyName(event) {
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

// The zones of the back end's text: a line "ROW FIRST LAST KEYS..." each, numbers from 1.
export function zonesOf(text) {
  return text.split("\n").filter(Boolean).map((line) => {
    const [row, first, last, ...keys] = line.split(" ");
    return { row: Number(row) - 1, first: Number(first) - 1, last: Number(last) - 1, keys };
  });
}

// The keys of the zone at a cell (from 0), or null where there is none.
export function zoneKeys(zones, row, column) {
  const zone = zones.find((z) => z.row === row && column >= z.first && column <= z.last);
  return zone ? zone.keys : null;
}

export function queueKey(name) {
  if (queue.stopped || queue.keys.length >= KEYS_AHEAD) return;  // a key held down while busy
  queue.keys.push(name);
  queue.typedAt.push(performance.now());
}

export function takeKey() {
  if (queue.keys.length === 0) return null;
  queue.keyDelays.push(performance.now() - queue.typedAt.shift());
  if (queue.keyDelays.length > 100) queue.keyDelays.shift();
  return queue.keys.shift();
}

export function dropKeys() {
  queue.keys.length = 0;
  queue.typedAt.length = 0;
}

export const setZones = (text) => { queue.zones = zonesOf(text); };
// The zone chosen by Enter alone (the menu's highlighted item), or null.
export const chosenZone = () => queue.zones.find((z) => z.keys.length === 1 && z.keys[0] === "Enter") || null;
export const setWaiting = (waiting) => { queue.waiting = waiting; };
// Waiting for the next key with every key typed taken.
export const allTaken = () => queue.waiting && queue.keys.length === 0;
export const keyDelays = () => queue.keyDelays.slice();
// A key of the page's own (its program name, such as "Alt-R"), which never reaches the program.
export const addPageKey = (name, run) => queue.pageKeys.set(name, run);

// Keys go to the program while the focus is on the screen (or on nothing, or on the screen
// keyboard's field); on a control they do what they do there.
const keysGoToProgram = () => [null, document.body, el.screen, el.typing].includes(document.activeElement);

function onKeyDown(event) {
  const name = keyName(event);
  if (name === null || TERMINAL_ONLY_KEYS.has(name)) return;  // a screen keyboard's "Unidentified" too
  if (queue.pageKeys.has(name)) {
    event.preventDefault();
    queue.pageKeys.get(name)();
    return;
  }
  if (!keysGoToProgram() && !PROGRAM_CONTROL_KEYS.has(name)) return;
  const modified = event.ctrlKey || event.altKey;
  if (!modified || PROGRAM_CONTROL_KEYS.has(name)) event.preventDefault();
  queueKey(name);
}

// The keys a click on the screen gives: those of the zone under it, while the program waits
// for its key with every key typed taken.
function clickKeys(event) {
  if (!allTaken()) return null;
  const { row, column } = cellAt(event);
  return zoneKeys(queue.zones, row, column);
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

// Shows the touch keys; whether they were hidden until now.
export function showTouchKeys() {
  if (!el.touchKeys.hidden || queue.stopped) return false;
  el.touchKeys.hidden = false;
  return true;
}

// Wires the keyboard, the screen's clicks and the touch keys; `touched` is told when the touch
// keys come up.
export function startKeys(touched) {
  window.addEventListener("keydown", onKeyDown, true);
  // The screen: a click takes the focus, and on a zone gives its keys.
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
    if (event.pointerType === "touch" && showTouchKeys()) touched();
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
  if (window.matchMedia("(any-pointer: coarse)").matches && showTouchKeys()) touched();
}

// The program has ended: no more keys, the touch keys put away.
export function stopKeys() {
  queue.stopped = true;
  queue.zones = [];
  dropKeys();
  window.removeEventListener("keydown", onKeyDown, true);
  el.touchKeys.hidden = true;
  el.typing.blur();
}
