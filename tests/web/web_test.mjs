// The web edition in a real browser: build/web served on a loopback port and opened in headless
// chromium, each page in a browser context of its own (so with storage of its own), then
// - the title, the model-1 demonstration at speed 0 and its report up to the Postsimulation
//   Report, the 25 rows (and the rows' attributes the table names) after every key equal to those
//   the tmux test expects for the same keys (tests/e2e/screens/model1_report.txt);
// - F12 and the Ctrl-P echo fill the printout (with the "Printer echo on" mark while the echo is
//   on), which "Download printout" saves and "Clear printout" clears after a confirmation;
// - during an animation the page blinks the cells the console blinks, Ctrl-S and the Pause
//   button hold it, Resume and any key resume it, and Esc finishes it (also one typed together
//   with the Enter that starts the run); with reduced motion
//   nothing blinks or runs;
// - the screen keeps its proportion and fills the window as the window changes, and at 200 %
//   zoom nothing needs scrolling sideways;
// - the keyboard alone: Tab and Shift-Tab move the focus between the screen and the visible
//   controls, each showing its focus, and the program reads none of them;
// - screen-reader mode: the switch, remembered; the live region after a key; the screen as text;
// - a click on a main-menu item gives the same screens as its keys;
// - on a touch screen, the row of touch keys (each key's centre on the key, however narrow the
//   window and long the status text) and a screen keyboard's typing reach the program;
// - the data set and the printout kept over a reload; "Save data set" downloads what
//   window.waitline.dataSet() returns; "Open data set" starts the page afresh with a file's data
//   (read byte for byte as the native program reads a file, and names the fault of a file that is
//   none in the native program's own words); "New data
//   set" goes back to the demonstration data after a confirmation; a printout too large to keep
//   is said so and offered for download, never dropped in silence;
// - axe-core's WCAG 2.2 A and AA rules find no violation on the menu, during an animation, with
//   the printout shown, in screen-reader mode and on a phone (artifacts: axe.json);
// - waitline.html opened from file:// plays the title and the demonstration, and Quit ends the
//   page with nothing left running.
// Usage: node web_test.mjs BUILD_WEB_DIR ARTIFACT_DIR [NATIVE_WAITLINE] [--docs-screenshot FILE]
// (WAITLINE_WEB_TESTS=text runs only the tests whose names hold the text.)
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { AxePuppeteer } from "@axe-core/puppeteer";
import { HANG_MS, newPage, openPage, readScreens, serve, startBrowser, stepsUpTo, typeScript, waitForKeyWait }
  from "./support.mjs";
import { spokenText } from "../../web/page/reader.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [webDir, artifactDir] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const native = process.argv[4] && !process.argv[4].startsWith("--") ? path.resolve(process.argv[4]) : null;
const docsIndex = process.argv.indexOf("--docs-screenshot");
const docsScreenshot = docsIndex > 0 ? path.resolve(process.argv[docsIndex + 1]) : null;
const table = readScreens(path.join(here, "../e2e/screens/model1_report.txt"));
fs.mkdirSync(artifactDir, { recursive: true });

const rowsOf = (page) => page.evaluate(() => window.waitline.rows().map((row) => row.trimEnd()));
const attributesOf = (page) => page.evaluate(() => window.waitline.attributes());
const screenOf = (page) => page.evaluate(() => ({
  rows: window.waitline.rows(), attributes: window.waitline.attributes(), cursor: window.waitline.cursor(),
}));
const noteOf = (page) => page.$eval("#note", (e) => e.textContent);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The table's attribute letters ('.' normal) from the page's ('n' normal).
const tableLetters = (letters) => letters.replaceAll("n", ".");

function differences(expected, got) {
  return expected.map((row, i) => (row === got[i] ? null : `  row ${i + 1}\n    < ${row}\n    > ${got[i]}`))
    .filter(Boolean).join("\n");
}

async function assertScreen(page, rows, what) {
  const wrong = differences(rows, await rowsOf(page));
  assert.ok(!wrong, `the screen ${what} differs (< expected, > shown):\n${wrong}`);
}

// Types each step's keys, waits for the program to wait for the next key, and compares.
async function playSteps(page, steps, where) {
  for (const [i, step] of steps.entries()) {
    if (step.keys !== "(start)") await typeScript(page, step.keys);
    await waitForKeyWait(page);
    const what = `${where}, step ${i + 1} (${step.keys})`;
    await assertScreen(page, step.rows, `after ${what}`);
    const attributes = await attributesOf(page);
    for (const [row, letters] of step.attrs) {
      assert.equal(tableLetters(attributes[row - 1]), letters, `attributes of row ${row} after ${what}`);
    }
    if (step.cursor) {
      const cursor = await page.evaluate(() => window.waitline.cursor());
      const shown = cursor.shown ? [cursor.row, cursor.column] : "hidden";
      assert.deepEqual(shown, step.cursor, `the cursor after ${what}`);
      if (cursor.shown) {  // drawn on that cell
        const box = await page.evaluate(() => {
          const c = document.getElementById("cursor").getBoundingClientRect();
          const s = document.getElementById("screen").getBoundingClientRect();
          return { x: (c.left - s.left) / c.width, y: (c.bottom - s.top) / (s.height / 25) };
        });
        assert.deepEqual([Math.ceil(box.y - 0.01), Math.round(box.x) + 1], step.cursor, `the cursor drawn after ${what}`);
      }
    }
  }
}

const ITEM_KEYS = {  // from the title screen: the menu item n steps down, chosen
  model: "{Enter}", population: "{Down}{Enter}", speed: "{Down}{Down}{Down}{Down}{Down}{Enter}",
  begin: "{Down}{Enter}",  // from SET ANIMATION SPEED, where the speed's entry leaves the highlight
};

// ---- axe-core -----------------------------------------------------------------------------------

const AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];
const axeReport = [];

// Runs axe-core's WCAG 2.2 A and AA rules on the page as it stands; none may be violated.
async function checkAxe(page, state) {
  const result = await new AxePuppeteer(page).withTags(AXE_TAGS).analyze();
  const summary = (rules) => rules.map((rule) => ({
    rule: rule.id, nodes: rule.nodes.map((node) => `${node.target.join(" ")}: ${node.failureSummary.replace(/\s+/g, " ")}`),
  }));
  axeReport.push({ state, violations: summary(result.violations), incomplete: summary(result.incomplete),
                   passes: result.passes.length });
  const violations = result.violations.map((rule) =>
    `${rule.id}: ${rule.nodes.map((node) => `${node.target.join(" ")}: ${node.failureSummary}`).join("; ")}`);
  assert.deepEqual(violations, [], `axe's violations ${state}`);
}

// ---- helpers --------------------------------------------------------------------------------

// The cells the page draws blinking: its spans of class b or x, as 25 strings of letters.
const drawnBlinking = (page) => page.evaluate(() => {
  const rows = [];
  for (const row of document.querySelectorAll("#screen .row")) {
    let letters = "";
    for (const node of row.childNodes) {
      const blinking = node.nodeType === 1 && getComputedStyle(node).animationName.startsWith("blink");
      letters += (blinking ? "b" : ".").repeat(node.textContent.length);
    }
    rows.push(letters);
  }
  return rows;
});

// From the title: model 1 at speed 1, and the run begun (its animation takes seconds).
async function beginSlowRun(page) {
  await typeScript(page, `${ITEM_KEYS.model}1`);
  await waitForKeyWait(page);
  await typeScript(page, `${ITEM_KEYS.speed}1{Enter}`);
  await waitForKeyWait(page);
  await typeScript(page, ITEM_KEYS.begin);
}

const waitForBlinking = (page) => page.waitForFunction(
  () => window.waitline.attributes().some((row) => /[bx]/.test(row)), { timeout: HANG_MS, polling: 5 });

// Answers the next confirmation the page asks for.
function answerConfirmation(page, yes) {
  return new Promise((resolve) => {
    page.once("dialog", async (dialog) => {
      if (yes) await dialog.accept();
      else await dialog.dismiss();
      resolve(dialog.message());
    });
  });
}

// Downloads of the page go into a fresh folder under the artifacts.
async function allowDownloads(page) {
  const folder = fs.mkdtempSync(path.join(artifactDir, "downloads-"));
  await page.browserContext().setDownloadBehavior({ policy: "allow", downloadPath: folder });
  return folder;
}

// Waits for a file the page downloads into the folder.
async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (const start = Date.now(); !fs.existsSync(file) && Date.now() - start < HANG_MS;) await sleep(50);
  return fs.readFileSync(file, "utf8");
}

// Opens a file that is no data set: the page stays as it is, and its note says why.
async function openRefusedFile(page, file) {
  await page.evaluate(() => { document.getElementById("note").textContent = ""; });
  await (await page.$("#data-set-file")).uploadFile(file);
  await page.waitForFunction(() => document.getElementById("note").textContent !== "", { timeout: HANG_MS });
}

async function openDataSet(page, file) {
  const input = await page.$("#data-set-file");
  await Promise.all([page.waitForNavigation(), input.uploadFile(file)]);
  await waitForKeyWait(page);
}

// The centre of cell (row, column), from 1, in the page's coordinates.
const cellCentre = (page, row, column) => page.evaluate((r, c) => {
  const box = document.getElementById("screen").getBoundingClientRect();
  return { x: box.left + ((c - 0.5) * box.width) / 80, y: box.top + ((r - 0.5) * box.height) / 25 };
}, row, column);

// ---- the tests ------------------------------------------------------------------------------

async function testServedPage(browser, url) {
  const page = await openPage(browser, url);
  assert.ok(await page.$eval("#touch-keys", (e) => e.hidden), "no touch keys without a touch screen");
  await checkAxe(page, "on the menu");
  const toTest = stepsUpTo(table, "poisson test");
  await playSteps(page, toTest, "index.html");

  // F12: the 25 rows, trailing blanks dropped, and a blank line; the screen stays. Here four
  // times at once (all typed before the program looks): over 10 KiB of box-drawing glyphs in
  // UTF-8 reach the printout whole, no glyph cut in two.
  const printF12 = async (before, times) => {
    const screenRows = await rowsOf(page);
    await page.evaluate((n) => {
      for (let i = 0; i < n; i++) window.dispatchEvent(new KeyboardEvent("keydown", { key: "F12" }));
    }, times);
    await waitForKeyWait(page);
    const printed = before + (screenRows.join("\n") + "\n\n").repeat(times);
    assert.equal(await page.evaluate(() => window.waitline.printout()), printed, "the printout after F12");
    assert.deepEqual(await rowsOf(page), screenRows, "the screen after F12");
    return printed;
  };
  const printedTest = await printF12("", 4);

  await playSteps(page, stepsUpTo(table, "postsimulation report").slice(toTest.length), "index.html");
  await page.screenshot({ path: path.join(artifactDir, "postsimulation-report.png") });
  if (docsScreenshot) await page.screenshot({ path: docsScreenshot });
  const printed = await printF12(printedTest, 1);

  // Ctrl-P echoes what is written next, the M/M/1 statistics' heading among it; the mark says so
  // while it is on.
  const echoMarkShown = () => page.$eval("#echo-mark", (e) => !e.hidden && e.offsetWidth > 0 && e.textContent);
  assert.equal(await echoMarkShown(), false, "no echo mark before Ctrl-P");
  await typeScript(page, "{Ctrl-P}");
  await waitForKeyWait(page);
  assert.equal(await echoMarkShown(), "Printer echo on", "the echo mark after Ctrl-P");
  await typeScript(page, "{Space}");
  await waitForKeyWait(page);
  await typeScript(page, "{Ctrl-P}");
  await waitForKeyWait(page);
  assert.equal(await echoMarkShown(), false, "no echo mark after the second Ctrl-P");
  const echoed = (await page.evaluate(() => window.waitline.printout())).slice(printed.length);
  assert.match(echoed, /Steady State Server Statistics/, "the Ctrl-P echo in the printout");

  await page.click("#show-printout");
  assert.equal(await page.$eval("#printout", (e) => e.textContent), printed + echoed, "the printout shown");
  await checkAxe(page, "with the printout shown");

  // The button saves the printout as waitline-print.txt.
  const downloads = await allowDownloads(page);
  await page.click("#download-printout");
  assert.equal(await downloaded(downloads, "waitline-print.txt"), printed + echoed, "the downloaded printout");
  fs.rmSync(downloads, { recursive: true, force: true });

  // "Clear printout" asks first: No keeps it, Yes clears it.
  let asked = answerConfirmation(page, false);
  await page.click("#clear-printout");
  assert.match(await asked, /^Clear the printout\?/);
  assert.equal(await page.evaluate(() => window.waitline.printout()), printed + echoed, "the printout kept on No");
  asked = answerConfirmation(page, true);
  await page.click("#clear-printout");
  await asked;
  assert.equal(await page.evaluate(() => window.waitline.printout()), "", "the printout cleared on Yes");
  assert.equal(await page.$eval("#printout", (e) => e.textContent), "", "the printout shown cleared");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

async function testBlinkAndPause(browser, url) {
  const page = await openPage(browser, url);
  await beginSlowRun(page);
  // At speed 1 a waiting customer soon blinks in the queue column; Ctrl-S then holds the
  // animation, so the console's attributes and the page's drawing can be compared at rest.
  // The output may still change a cell between the key and the hold: then resume and try again.
  await waitForBlinking(page);
  await checkAxe(page, "during an animation");
  const pauseLabel = () => page.$eval("#pause", (e) => e.textContent);
  assert.equal(await pauseLabel(), "Pause", "the pause button while the animation runs");
  let console_ = [];
  for (let tries = 0; tries < 20 && !console_.some((row) => row.includes("B")); tries++) {
    if (tries > 0) await typeScript(page, "x");
    await waitForBlinking(page);
    await typeScript(page, "{Ctrl-S}");
    await waitForKeyWait(page);
    console_ = (await attributesOf(page)).map((row) => row.replace(/[bx]/g, "B").replace(/[nr]/g, "."));
  }
  assert.ok(console_.some((row) => row.includes("B")), "a blinking cell while held");
  assert.equal(await pauseLabel(), "Resume", "the pause button while held");
  const held = await rowsOf(page);
  const drawn = (await drawnBlinking(page)).map((row) => row.replaceAll("b", "B"));
  assert.deepEqual(drawn, console_, "the cells the page blinks are those the console blinks");
  await sleep(300);
  assert.deepEqual(await rowsOf(page), held, "Ctrl-S holds the animation");
  await page.click("#pause");  // Resume
  await page.waitForFunction((before) => window.waitline.rows().join("\n") !== before,
                             { timeout: HANG_MS, polling: 5 }, held.join("\n"));
  await page.waitForFunction(() => document.getElementById("pause").textContent === "Pause", { timeout: HANG_MS })
    .catch(async () => assert.fail(`the pause button after Resume: ${await pauseLabel()}`));

  // The button holds it too, and any key resumes (and is not passed on).
  await page.click("#pause");
  await waitForKeyWait(page);
  const heldByButton = await rowsOf(page);
  await sleep(300);
  assert.deepEqual(await rowsOf(page), heldByButton, "the Pause button holds the animation");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "the keys go to the screen after a click");
  await typeScript(page, "x");
  await page.waitForFunction((before) => window.waitline.rows().join("\n") !== before,
                             { timeout: HANG_MS, polling: 5 }, heldByButton.join("\n"));

  // Esc finishes the animation at once (it has seconds to go at speed 1), on the last screen
  // of the run: the last counters, the clock at the last release, the bar of full blocks.
  await typeScript(page, "{Esc}");
  await waitForKeyWait(page);
  const finished = await rowsOf(page);
  assert.deepEqual([finished[15], finished[16], finished[17], finished[23]],
                   [" SERVICE RANDOM #'S                 Captured 310",
                    "       INSTRUCTIONS                 Released 321",
                    "SET ANIMATION SPEED                 Clock Time 321                         = 1",
                    "█".repeat(80)], "the screen Esc finishes the run on");

  // The screen keeps the proportion of its cells and fills the window above the bar, wide or
  // tall, but for its margin and what a cell a whole number of pixels wide gives up (up to a
  // pixel of each cell's width: 80 pixels of the screen's width, 49 of its height).
  for (const viewport of [{ width: 1920, height: 1080 }, { width: 800, height: 1000 }]) {
    await page.setViewport(viewport);
    const fitted = await page.waitForFunction(() => {
      const box = document.getElementById("screen").getBoundingClientRect();
      const wide = window.innerWidth - 8;
      const high = window.innerHeight - 8 - document.getElementById("bar").offsetHeight;
      const fits = box.width <= wide && box.height <= high;
      const fills = box.width >= wide - 80 || box.height >= high - 49;
      return fits && fills && { width: box.width, height: box.height };
    }, { timeout: HANG_MS, polling: "raf" }).then((handle) => handle.jsonValue()).catch(() => null);
    assert.ok(fitted, `the screen fits and fills ${viewport.width} x ${viewport.height}`);
    const ratio = (80 * 1233) / (25 * 2384);
    assert.ok(Math.abs(fitted.width / fitted.height - ratio) < 0.01,
              `the proportion at ${viewport.width} x ${viewport.height}: ${fitted.width} x ${fitted.height}`);
  }
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// Enter and Esc typed together (one turn of the page, before the program takes either): the
// Esc finishes the demonstration run that the Enter starts (some 49 s at its pace).
async function testEscWithTheEnterOfARun(browser, url) {
  const page = await openPage(browser, url);
  await typeScript(page, "{Down}{Down}{Down}{Down}{Down}{Down}");
  await waitForKeyWait(page);
  await page.evaluate(() => {
    for (const key of ["Enter", "Escape"])
      window.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
  });
  await waitForKeyWait(page);
  const rows = await rowsOf(page);
  assert.equal(rows[23], "█".repeat(80), "the run ended at once");
  assert.match(rows[17], /Clock Time 386/, "on the run's last screen");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// With reduced motion nothing runs: the Animations switch starts off, and an animation runs at
// once to its last screen; switched on, the animation runs at its pace, but still nothing blinks
// (a blinking cell is drawn bright and bold) and the cursor is steady.
async function testReducedMotion(browser, url) {
  const page = await newPage(browser);
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
  await page.goto(url);
  await waitForKeyWait(page);
  assert.equal(await page.$eval("#animations", (e) => e.getAttribute("aria-checked")), "false", "Animations off");
  const running = () => page.evaluate(() => document.getAnimations().map((a) => a.animationName || "?"));
  await typeScript(page, ITEM_KEYS.model);
  await waitForKeyWait(page);
  assert.ok((await page.evaluate(() => window.waitline.cursor())).shown, "the cursor shows at the model prompt");
  assert.deepEqual(await running(), [], "no animation with the cursor shown");
  await typeScript(page, "1");
  await waitForKeyWait(page);
  await typeScript(page, `${ITEM_KEYS.speed}1{Enter}`);
  await waitForKeyWait(page);
  await typeScript(page, ITEM_KEYS.begin);
  await waitForKeyWait(page);
  const last = await rowsOf(page);
  assert.deepEqual([last[17], last[23]], ["SET ANIMATION SPEED                 Clock Time 321                         = 1",
                                          "█".repeat(80)], "the run at speed 1 ends at once on its last screen");
  await page.click("#animations");
  assert.equal(await page.$eval("#animations", (e) => e.getAttribute("aria-checked")), "true", "Animations on");
  await page.focus("#screen");
  await typeScript(page, "{Space}");  // past the run's closing bar, back to the menu
  await waitForKeyWait(page);
  await typeScript(page, "{Enter}");
  await waitForBlinking(page);
  await page.waitForFunction(() => document.querySelector("#screen .b, #screen .x"), { timeout: HANG_MS });
  assert.deepEqual(await running(), [], "no animation with blinking cells shown");
  const style = await page.evaluate(() => {
    const s = getComputedStyle(document.querySelector("#screen .b, #screen .x"));
    return { weight: s.fontWeight, shown: s.color !== "rgba(0, 0, 0, 0)" && s.visibility === "visible" };
  });
  assert.deepEqual(style, { weight: "700", shown: true }, "a blinking cell with reduced motion");
  await typeScript(page, "{Esc}");
  await waitForKeyWait(page);
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// The keyboard alone: Tab leaves the screen for the controls, each shown with its focus, and
// Shift-Tab comes back; the program sees neither, and a control used from the keyboard keeps
// the keys it is given.
async function testKeyboardAlone(browser, url) {
  const page = await openPage(browser, url);
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    const box = e.getBoundingClientRect();
    const style = getComputedStyle(e);
    return { id: e.id || e.tagName, visible: e.checkVisibility({ opacityProperty: true, visibilityProperty: true }) && box.width > 0 && box.height > 0,
             outline: style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2 };
  });
  assert.equal((await focused()).id, "screen", "the screen has the focus at the start");
  const title = await screenOf(page);
  await page.keyboard.press("Tab");
  assert.deepEqual(await focused(), { id: "pause", visible: true, outline: true }, "Tab from the screen");
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  assert.deepEqual(await focused(), { id: "screen", visible: true, outline: true }, "Shift-Tab back to the screen");
  await sleep(100);
  assert.ok(await page.evaluate(() => window.waitline.waiting()), "no key for the program");
  assert.deepEqual(await screenOf(page), title, "the screen after Tab and Shift-Tab");
  await typeScript(page, "{Down}");
  await waitForKeyWait(page);
  assert.equal(tableLetters((await attributesOf(page))[13]), table[0].attrs[1][1], "Down reaches the program after Shift-Tab");

  // Around the page: every stop visible with its focus shown, none of them hidden.
  const stops = [];
  for (let i = 0; i < 30; i++) {
    await page.keyboard.press("Tab");
    const stop = await focused();
    if (stop.id === "screen") break;
    if (stop.id === "BODY") continue;  // past the last control
    assert.ok(stop.visible && stop.outline, `the focus on ${stop.id} shows: ${JSON.stringify(stop)}`);
    stops.push(stop.id);
  }
  assert.deepEqual(stops, ["pause", "screen-reader", "animations", "open-data-set", "save-data-set",
                           "new-data-set", "show-printout", "download-printout", "run-figures",
                           "show-long-run", "show-what-if", "show-network", "show-reports", "help-link",
                           "guide-link"],
                   "the focus stops after the screen");

  // Enter on a focused control acts on the control, not on the program.
  const before = await screenOf(page);
  await page.focus("#show-printout");
  await page.keyboard.press("Enter");
  assert.ok(!(await page.$eval("#printout", (e) => e.hidden)), "Enter on Show printout shows it");
  assert.equal((await focused()).id, "show-printout", "the focus stays on the control");
  for (let i = 0; i < 9; i++) await page.keyboard.press("Tab");  // past Download printout, the panels' buttons, Help, the guide
  assert.deepEqual(await focused(), { id: "printout", visible: true, outline: true }, "the printout is a stop once shown");
  await sleep(100);
  assert.deepEqual(await screenOf(page), before, "the screen after keys on the controls");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// Screen-reader mode: a switch, off at first and remembered; a polite live region says the
// rows a key changed and the menu item it highlights; the screen as a text document with its
// caret on the current row.
async function testScreenReader(browser, url) {
  const page = await openPage(browser, url);
  const reader = await page.$("#screen-reader");
  const node = await page.accessibility.snapshot({ root: reader });
  assert.deepEqual([node.role, node.name, node.checked], ["switch", "Screen reader", false], "the switch");
  assert.ok(await page.$eval("#screen-text-part", (e) => e.hidden), "no text document while off");
  await reader.click();
  await page.reload();
  await waitForKeyWait(page);
  assert.equal(await page.$eval("#screen-reader", (e) => e.getAttribute("aria-checked")), "true", "the switch remembered");
  assert.equal(await page.$eval("#spoken", (e) => e.getAttribute("aria-live")), "polite");
  const spoken = () => page.$eval("#spoken", (e) => e.textContent.split("\n"));

  await page.focus("#screen");
  await typeScript(page, "{Down}");
  await waitForKeyWait(page);
  assert.deepEqual(await spoken(), ["# IN POPULATION selected"], "said after Down at the menu");
  await typeScript(page, "{Up}{Enter}");
  await waitForKeyWait(page);
  assert.deepEqual(await spoken(), [
    "PICK SERVICE MODEL, (1) Single server, single stage",
    "# IN POPULATION, (2) Multiple servers in series",
    "ARRIVAL RANDOM #'S, (3) Multiple servers in parallel",
    "* Enter the # of the service model :",
    "Last Act",
  ], "said after Enter on PICK SERVICE MODEL: the rows that changed, without pictures, the fields parted");


  // The text document: the 25 rows, its caret where the cursor is.
  const document_ = await page.$eval("#screen-text", (e) => ({
    lines: e.value.split("\n"), caretRow: e.value.slice(0, e.selectionStart).split("\n").length,
    caretColumn: e.selectionStart - e.value.lastIndexOf("\n", e.selectionStart - 1),
  }));
  const cursor = await page.evaluate(() => window.waitline.cursor());
  assert.equal(document_.lines.length, 25, "the text document's rows");
  assert.equal(document_.lines[12], " PICK SERVICE MODEL                 (1) Single server ♦ single stage");
  assert.equal(document_.lines[0], "", "a row of blocks is blank in the text document");
  assert.deepEqual([document_.caretRow, document_.caretColumn], [cursor.row, cursor.column], "the caret on the cursor");
  await checkAxe(page, "in screen-reader mode");

  // A refused entry is said aloud, and the focus stays on the screen.
  await typeScript(page, "1{Down}{Enter}x{Enter}");  // the population: not a number
  await page.waitForFunction(() => document.getElementById("announced").textContent !== "", { timeout: HANG_MS });
  assert.equal(await page.$eval("#announced", (e) => e.textContent), "not a number: type the value again");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "the focus stays on the screen");
  await typeScript(page, "30{Enter}");
  await waitForKeyWait(page);

  // A full screen: the rows that changed, the last among them, or 20 and how many more there
  // are; Alt+R reads all 25.
  await typeScript(page, "{Down}{Down}{Down}{Enter}");  // INSTRUCTIONS: a page of text
  await waitForKeyWait(page);
  const lines = await spoken();
  const rows = (await rowsOf(page)).filter((row) => /[A-Za-z0-9]/.test(row));
  if (rows.length > 20) assert.match(lines[20], new RegExp(`^${rows.length - 20} more rows: press Alt\\+R to read the whole screen$`));
  else assert.ok(lines.at(-1).includes("Press the space bar to continue."), `the last row said: ${lines.at(-1)}`);
  assert.ok(lines.every((line) => !/[\u2500-\u259f]/.test(line)), "no box-drawing or block glyph said");
  await page.keyboard.down("Alt");
  await page.keyboard.press("KeyR");
  await page.keyboard.up("Alt");
  await page.waitForFunction((n) => document.getElementById("spoken").textContent.split("\n").length === n,
                             { timeout: HANG_MS }, rows.length);
  assert.ok((await spoken()).at(-1).includes("Press the space bar to continue."), "Alt+R reads the last row too");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// A click on a main-menu item gives what its keys give: Down or Up to it, then Enter.
async function testClickableMenu(browser, url) {
  const typed = await openPage(browser, url);
  const clicked = await openPage(browser, url);
  const steps = [  // the item's row, and its keys from the item before
    { row: 18, keys: ITEM_KEYS.speed, then: "1{Enter}" },  // SET ANIMATION SPEED, from the title
    { row: 13, keys: "{Up}{Up}{Up}{Up}{Up}{Enter}", then: "1" },  // up to PICK SERVICE MODEL
  ];
  for (const step of steps) {
    await typeScript(typed, step.keys);
    const { x, y } = await cellCentre(clicked, step.row, 8);
    await clicked.mouse.click(x, y);
    await waitForKeyWait(typed);
    await waitForKeyWait(clicked);
    assert.deepEqual(await screenOf(clicked), await screenOf(typed), `the screen after a click on row ${step.row}`);
    for (const page of [typed, clicked]) {
      await typeScript(page, step.then);
      await waitForKeyWait(page);
    }
  }
  // Elsewhere a click gives no key.
  const before = await screenOf(clicked);
  const { x, y } = await cellCentre(clicked, 5, 40);
  await clicked.mouse.click(x, y);
  await sleep(100);
  assert.deepEqual(await screenOf(clicked), before, "a click off the menu's items");
  assert.deepEqual([...typed.errors, ...clicked.errors], [], "script errors on the pages");
  await typed.close();
  await clicked.close();
}

// At 200 % zoom (half the width in CSS pixels) nothing needs scrolling sideways: the screen, the
// controls, the screen as text and the printout all fit.
async function testZoom(browser, url) {
  const page = await openPage(browser, url, { width: 640, height: 400 });
  await page.click("#screen-reader");
  await page.click("#show-printout");
  await typeScript(page, "{F12}");
  await waitForKeyWait(page);
  await page.waitForFunction(() => document.getElementById("printout").textContent !== "");
  const widths = await page.evaluate(() => ({ page: document.documentElement.scrollWidth, window: window.innerWidth,
    printout: document.getElementById("printout").scrollWidth - document.getElementById("printout").clientWidth,
    text: document.getElementById("screen-text").scrollWidth - document.getElementById("screen-text").clientWidth }));
  assert.deepEqual(widths, { page: 640, window: 640, printout: 0, text: 0 }, "sideways scrolling at 640 CSS pixels");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();

  // The screen's text on the display, in device pixels, at 100 % and 200 % zoom (half the width
  // in CSS pixels, two device pixels to each), and on a 390-pixel phone: zoomed, it grows to at
  // least 1.6 times; on the phone it is at least 9 CSS pixels. Where the screen is then wider
  // than the window, its own region scrolls, never the page.
  const textOf = async (viewport) => {
    const shown = await openPage(browser, url, viewport);
    const sizes = await shown.evaluate(() => {
      const part = document.getElementById("screen-part");
      return { css: parseFloat(getComputedStyle(document.getElementById("screen")).fontSize),
               device: parseFloat(getComputedStyle(document.getElementById("screen")).fontSize) * window.devicePixelRatio,
               pageSideways: document.documentElement.scrollWidth > window.innerWidth,
               regionScrolls: part.scrollWidth > part.clientWidth && getComputedStyle(part).overflowX === "auto" };
    });
    await checkAxe(shown, `at ${viewport.width} CSS pixels, ${viewport.deviceScaleFactor || 1} device pixels each`);
    await shown.close();
    return sizes;
  };
  const atFull = await textOf({ width: 1280, height: 800 });
  const zoomed = await textOf({ width: 640, height: 400, deviceScaleFactor: 2 });
  const phone = await textOf({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  console.log(`      the screen's text: ${atFull.device} device px at 100 %, ${zoomed.device} at 200 %, ${phone.css} CSS px on a phone`);
  assert.ok(zoomed.device >= 1.6 * atFull.device, `the text at 200 %: ${zoomed.device} device px against ${atFull.device}`);
  assert.ok(phone.css >= 9, `the text on a phone: ${phone.css} CSS px`);
  for (const [what, sizes] of [["at 200 %", zoomed], ["on a phone", phone]]) {
    assert.equal(sizes.pageSideways, false, `no sideways page scroll ${what}`);
    assert.equal(sizes.regionScrolls, true, `the screen's region scrolls ${what}`);
  }
}

// On a touch screen: a tap shows the row of keys a screen keyboard lacks, and what the screen
// keyboard types into the page's text field reaches the program as keys.
async function testTouchScreen(browser, url) {
  const page = await openPage(browser, url, { width: 1024, height: 768, hasTouch: true });
  await page.touchscreen.tap(400, 300);
  assert.ok(!(await page.$eval("#touch-keys", (e) => e.hidden)), "the touch keys after a tap");
  const steps = table.slice(0, 5);  // the title, {Enter}, 1, {Down}, {Down}
  const check = async (step, what) => {
    await waitForKeyWait(page);
    await assertScreen(page, step.rows, `after ${what}`);
  };
  await check(steps[0], "the tap");
  await page.tap('#touch-keys [data-key="Enter"]');
  await check(steps[1], "the Enter button");
  await page.tap("#show-keyboard");
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing", "the keyboard's field has the focus");
  assert.ok(await page.$eval("#screen", (e) => getComputedStyle(e).outlineStyle !== "none"), "the screen shows the focus");
  await page.keyboard.sendCharacter("1");  // as a screen keyboard types it: no key event
  await check(steps[2], "1 from the screen keyboard");
  await page.tap('#touch-keys [data-key="Down"]');
  await check(steps[3], "the Down button");
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing", "the focus stays for the keyboard");
  await page.keyboard.sendCharacter("P");  // P acts as Down
  await check(steps[4], "P from the screen keyboard");
  // S, Y and N reach the program: at the menu each rings the bell.
  const bells = await page.evaluate(() => window.waitline.bells());
  for (const key of ["s", "y", "n"]) await page.tap(`#touch-keys [data-key="${key}"]`);
  await page.waitForFunction((n) => window.waitline.bells() === n + 3, { timeout: HANG_MS }, bells);
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// On a phone, and at any width: no status text lies over a touch key (each key's centre hits
// the key).
async function testTouchKeysUncovered(browser, url) {
  const page = await openPage(browser, url, { width: 390, height: 844, hasTouch: true, isMobile: true });
  await page.touchscreen.tap(200, 100);
  const downloads = await allowDownloads(page);
  const bad = path.join(downloads, "a-file-whose-name-is-long-enough-to-fill-the-status-bar.toml");
  fs.writeFileSync(bad, "population = 30\nmodel = 7\n");
  await openRefusedFile(page, bad);
  assert.match(await noteOf(page), /^a-file-whose-name/, "a long note in the status bar");
  await checkAxe(page, "on a phone, with the touch keys and a note");
  for (const width of [390, 320, 600, 1280]) {
    await page.setViewport({ width, height: 844, hasTouch: true, isMobile: width < 600 });
    await sleep(100);
    const missed = await page.evaluate(() => [...document.querySelectorAll("#touch-keys button")].filter((button) => {
      const box = button.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return !hit || hit.closest("button") !== button;
    }).map((button) => button.textContent));
    assert.deepEqual(missed, [], `touch keys whose centre misses them at ${width} x 844`);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
              `no sideways scrolling at ${width}`);
  }
  fs.rmSync(downloads, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

async function testSingleFile(browser) {
  // index.html from a disk cannot fetch its WebAssembly, and says which file to open instead.
  const fromDisk = await newPage(browser);
  await fromDisk.goto(`file://${path.join(webDir, "index.html")}`);
  await fromDisk.waitForFunction(() => document.getElementById("note").textContent !== "", { timeout: HANG_MS });
  assert.equal(await noteOf(fromDisk), "From a disk, open waitline.html: index.html needs a web server (make serve).");
  await fromDisk.close();

  const url = `file://${path.join(webDir, "waitline.html")}`;
  const page = await openPage(browser, url);
  await playSteps(page, stepsUpTo(table, "run ended"), "waitline.html from file://");

  // Quit: the page says so, and nothing runs any more: no present, no key taken.
  await typeScript(page, "{Space}");
  await waitForKeyWait(page);
  await typeScript(page, "{Down}{Down}{Down}{Down}{Enter}");
  await page.waitForFunction(() => window.waitline.ended(), { timeout: HANG_MS });
  const text = await page.evaluate(() => document.getElementById("ended").innerText);
  assert.equal(text, "Waitline has ended. Reload the page to start again.");
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).display), "none");
  // From here the page counts what is asked to run later (a timer, a frame, a task): a loop
  // of the program or the page would ask again each turn. A second is watched, with keys typed.
  const presents = await page.evaluate(() => {
    window.scheduledAfterQuit = [];
    for (const name of ["setTimeout", "setInterval", "requestAnimationFrame", "queueMicrotask"]) {
      const schedule = window[name];
      window[name] = (...args) => {
        window.scheduledAfterQuit.push(name);
        return schedule.apply(window, args);
      };
    }
    return window.waitline.presents();
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const scriptTime = async () => (await cdp.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "ScriptDuration").value;
  const before = await scriptTime();
  await typeScript(page, "{Enter}{Down}x");
  await sleep(1000);
  assert.equal(await page.evaluate(() => window.waitline.presents()), presents, "no present after Quit");
  assert.deepEqual(await page.evaluate(() => window.scheduledAfterQuit), [], "nothing is asked to run after Quit");
  assert.ok((await scriptTime()) - before < 0.5, "no script keeps running after Quit");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// The native program's refusal of a file, as its one line on stderr says it (without
// "waitline: "), run where the file is so that it names the file alike.
function nativeRefusal(file) {
  const run = spawnSync(native, ["--report", path.basename(file)], { cwd: path.dirname(file), encoding: "utf8" });
  assert.equal(run.status, 2, `the native program refuses ${path.basename(file)}`);
  return run.stderr.trim().replace(/^waitline: /, "");
}

async function testDataSets(browser, url) {
  const page = await openPage(browser, url);
  const downloads = await allowDownloads(page);

  // Save: the data set as it stands, here with model 3 chosen, which window.waitline.dataSet()
  // returns too.
  await typeScript(page, "{Enter}3");
  await waitForKeyWait(page);
  await page.click("#save-data-set");
  const saved = await downloaded(downloads, "waitline.toml");
  assert.match(saved, /^model = 3\b/m, "the saved data set has the model chosen");
  assert.match(saved, /^population = 30\b/m, "the saved data set has the demonstration's population");
  assert.equal(await page.evaluate(() => window.waitline.dataSet()), saved, "dataSet() is what Save downloads");

  // A reload keeps the data set (here a population typed) and the printout.
  await typeScript(page, `${ITEM_KEYS.population}12{Enter}{F12}`);
  await waitForKeyWait(page);
  const printout = await page.evaluate(() => window.waitline.printout());
  assert.match(await page.evaluate(() => window.waitline.dataSet()), /^population = 12$/m, "the population typed");
  await page.reload();
  await waitForKeyWait(page);
  const kept = await page.evaluate(() => window.waitline.dataSet());
  assert.match(kept, /^model = 3\b/m, "the model over a reload");
  assert.match(kept, /^population = 12$/m, "the population over a reload");
  assert.equal(await page.evaluate(() => window.waitline.printout()), printout, "the printout over a reload");
  assert.equal((await rowsOf(page))[18], "***BEGIN SIMULATION                 ∩∩∩∩∩", "the model's picture over a reload");

  // Open: the page starts afresh with the file's data (model 3, speed 0); the printout stays.
  const file = path.join(downloads, "model3-speed0.toml");
  fs.writeFileSync(file, saved.replace(/^speed = \d+/m, "speed = 0"));
  await openDataSet(page, file);
  assert.equal(await noteOf(page), "Opened the data set model3-speed0.toml.");
  assert.equal(await page.evaluate(() => window.waitline.printout()), printout, "the printout over the opening");
  const rows = await rowsOf(page);
  assert.equal(rows[12], " PICK SERVICE MODEL                 ∩∩∩∩∩", "row 13: no second station in series");
  assert.equal(rows[18], "***BEGIN SIMULATION                 ∩∩∩∩∩", "row 19: the parallel model's second server");
  await typeScript(page, "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}");
  await waitForKeyWait(page);
  assert.equal((await rowsOf(page))[23], "█".repeat(80), "the run at the file's speed 0 ends at once");
  await page.click("#save-data-set");
  assert.equal(await downloaded(downloads, "model3-speed0.toml"), await page.evaluate(() => window.waitline.dataSet()),
               "Save downloads the opened data set under its name");

  // The bytes as the native program reads them: a leading byte-order mark is skipped.
  const bom = path.join(downloads, "bom.toml");
  fs.writeFileSync(bom, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from("model = 3\nspeed = 0\n")]));
  await openDataSet(page, bom);
  assert.equal(await noteOf(page), "Opened the data set bom.toml.");

  // Files that are no data set (a Latin-1 byte in a comment among them): named with the place
  // and the words of the native program; the data set is as it was.
  const before = await page.evaluate(() => window.waitline.dataSet());
  for (const [name, text] of [["bad.toml", "population = 30\nmodel = 7\n"], ["times.csv", "arrival,service\n1,2\n"],
                              ["latin1.toml", Buffer.from("# f\xe9vrier\nmodel = 1\n", "latin1")]]) {
    const bad = path.join(downloads, name);
    fs.writeFileSync(bad, text);
    await openRefusedFile(page, bad);
    const refusal = native ? nativeRefusal(bad) : null;
    const shown = await noteOf(page);
    if (refusal) assert.equal(shown, `${refusal} (the data set is as it was)`, `the note on ${name}`);
    else assert.match(shown, new RegExp(`^${name.replace(".", "\\.")}\\b.*\\d.*\\(the data set is as it was\\)$`), `the note on ${name}`);
    console.log(`      the note on ${name}: ${shown}`);
    assert.equal(await page.evaluate(() => window.waitline.dataSet()), before, `the data set after ${name}`);
  }

  // New data set: after a confirmation, the demonstration data; the printout stays.
  let asked = answerConfirmation(page, false);
  await page.click("#new-data-set");
  assert.match(await asked, /demonstration data/);
  assert.equal(await page.evaluate(() => window.waitline.dataSet()), before, "No keeps the data set");
  asked = answerConfirmation(page, true);
  await Promise.all([page.waitForNavigation(), page.click("#new-data-set")]);
  await asked;
  await waitForKeyWait(page);
  await assertScreen(page, table[0].rows, "after New data set");
  assert.match(await page.evaluate(() => window.waitline.dataSet()), /^model = 2\b/m, "the demonstration's model");
  assert.equal(await page.evaluate(() => window.waitline.printout()), printout, "the printout after New data set");
  fs.rmSync(downloads, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// A printout too large for the browser's storage (here the storage takes 1,000 characters at
// most) is said so and offered for download; opening a data set, which would lose it, is
// refused; a reload says it is gone.
async function testStorageFull(browser, url) {
  const page = await newPage(browser);
  await page.evaluateOnNewDocument(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (String(value).length > 1000) throw new DOMException("full", "QuotaExceededError");
      return setItem.call(this, key, value);
    };
  });
  await page.goto(url);
  await waitForKeyWait(page);
  const downloads = await allowDownloads(page);
  await typeScript(page, "{F12}");
  await waitForKeyWait(page);
  await page.waitForFunction(() => document.getElementById("note").textContent !== "", { timeout: HANG_MS });
  assert.equal(await noteOf(page), "The printout (26 lines) is too large for this browser to keep over a reload: download it to keep it.");
  assert.equal(await page.$eval("#note-action", (e) => !e.hidden && e.textContent), "Download printout");
  const printout = await page.evaluate(() => window.waitline.printout());
  await page.click("#note-action");
  assert.equal(await downloaded(downloads, "waitline-print.txt"), printout, "the printout the status bar offers");

  const file = path.join(downloads, "demo.toml");
  fs.writeFileSync(file, await page.evaluate(() => window.waitline.dataSet()));
  await (await page.$("#data-set-file")).uploadFile(file);
  await page.waitForFunction(() => document.getElementById("note").textContent.includes("opening"), { timeout: HANG_MS });
  assert.equal(await noteOf(page), "The printout is too large to keep over opening a data set: download it, clear it, then try again.");
  assert.equal(await page.evaluate(() => window.waitline.printout()), printout, "the printout after the refused opening");
  await page.reload();
  await waitForKeyWait(page);
  assert.equal(await noteOf(page), "The printout of the last visit (26 lines) was too large for this browser to keep.");
  fs.rmSync(downloads, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// ---- the batch forms in the page ------------------------------------------------------------

// What the native program prints for a command line, as the page's calls give it.
function nativeRun(args, cwd) {
  const run = spawnSync(native, args, { cwd, encoding: "utf8", maxBuffer: 1 << 24 });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// window.waitline's calls give what the native program prints, byte for byte: the long runs
// and what-if tables on their command lines (refusals too), and the figures, fit tests and chart
// of the page's data set as it stands against the native forms on a file of that data set. The
// CSV lines show every mean, half width and P(Wq > t) to 17 digits: M/M/1, M/M/s with the t of
// more than 1000 degrees of freedom, priority classes, other times, a finite source, and the
// chance of a long wait with and without a capacity (runs to a precision and batch means are
// the command line's alone).
async function testFormsAsNative(browser, url) {
  if (!native) {
    console.log("      (no native program given: the page's forms are not compared)");
    return;
  }
  const page = await openPage(browser, url);
  const call = (form, args) => page.evaluate((f, a) => window.waitline[f](a), form, args);
  const steadyLines = [
    ["--model", "1", "--lambda", "0.9", "--mu", "1", "--customers", "20000", "--replications", "3", "--seed", "1"],
    ["--model", "2", "--lambda", "1", "--mu", "2", "--mu-2", "1.5", "--customers", "5000", "--seed", "4", "--csv"],
    ["--model", "3", "--servers", "3", "--capacity", "5", "--lambda", "4", "--mu", "1", "--customers", "3000",
     "--seed", "8", "--threads", "2"],
    ["--model", "4", "--lambda", "1", "--mu", "1"],
    ["--model", "1", "--lambda", "1", "--mu", "2", "--customers", "1,000"],
    ["--model", "3", "--servers", "2", "--lambda", "0.5,0.6", "--mu", "1", "--priority", "preemptive",
     "--customers", "3000", "--seed", "2", "--csv"],
    ["--model", "3", "--servers", "2", "--lambda", "3", "--mu", "1", "--abandonment", "0.5", "--customers", "3000",
     "--seed", "3"],
    ["--model", "1", "--lambda", "0.1", "--mu", "1", "--population", "6", "--customers", "3000", "--seed", "4",
     "--csv"],
    ["--model", "1", "--lambda", "0.1,0.2", "--mu", "1", "--priority", "preemptive", "--capacity", "3"],
    ["--model", "1", "--lambda", "0.8", "--mu", "1", "--service", "lognormal:2", "--customers", "3000",
     "--seed", "5", "--csv"],
    ["--model", "3", "--servers", "2", "--lambda", "1.5", "--mu", "1", "--arrivals", "erlang:2", "--service",
     "gamma:0.5", "--customers", "3000", "--seed", "6"],
    ["--model", "1", "--lambda", "1", "--mu", "2", "--service", "uniform:0.6"],
    ["--model", "1", "--lambda", "0.9", "--mu", "1", "--customers", "20000", "--replications", "3", "--seed", "1",
     "--csv"],
    ["--model", "3", "--servers", "3", "--lambda", "2", "--mu", "1", "--customers", "500", "--replications", "1200",
     "--seed", "1", "--csv"],
    // in parts on three workers (7 replications: 2, 2 and 3), the traces of the chart among them
    ["--model", "1", "--lambda", "0.9", "--mu", "1", "--customers", "20000", "--replications", "7", "--seed", "9",
     "--threads", "3", "--json"],
    ["--model", "3", "--servers", "4", "--lambda", "3", "--mu", "1", "--service", "lognormal:1.5",
     "--customers", "5000", "--replications", "12", "--seed", "10", "--threads", "5", "--csv"],
  ];
  const solveLines = [
    ["--lambda", "2", "--mu", "1.5", "--servers", "1:10:1", "--server-cost", "1", "--waiting-cost", "2", "--csv"],
    ["--lambda", "2", "--mu", "1.5", "--servers", "1:10:1", "--server-cost", "1", "--waiting-cost", "2"],
    ["--lambda", "0.5:2:0.25", "--mu", "3", "--servers", "2", "--capacity", "6", "--wait-over", "0.5"],
    ["--Lq", "2", "--Ws", "3"],
    ["--lambda", "x", "--mu", "1"],
    ["--lambda", "1e400", "--mu", "0x10"],
    ["--lambda", "0.3,0.4", "--mu", "1", "--priority", "nonpreemptive", "--csv"],
    ["--lambda", "4", "--mu", "1", "--servers", "3", "--abandonment", "0.5", "--capacity", "8"],
    ["--lambda", "0.15", "--mu", "1", "--servers", "1:3:1", "--population", "10", "--csv"],
    ["--lambda", "0.8", "--mu", "1", "--servers", "1:3:1", "--service", "deterministic", "--csv"],
    ["--lambda", "1", "--mu", "2", "--capacity", "3", "--service", "erlang:2"],
    ["--lambda", "0.5:2:0.25", "--mu", "3", "--servers", "2", "--capacity", "6", "--wait-over", "0.5", "--csv"],
    ["--lambda", "10", "--mu", "1", "--servers", "11:20:1", "--wait-over", "0.3", "--csv"],
    ["--lambda", "10", "--mu", "1", "--servers", "11:20:1", "--capacity", "40", "--wait-over", "0.3", "--csv"],
  ];
  for (const [form, lines] of [["steady", steadyLines], ["solve", solveLines]]) {
    for (const args of lines) {
      const expected = nativeRun([`--${form}`, ...args]);
      assert.deepEqual(await call(form, args), expected, `waitline.${form}(${args.join(" ")})`);
    }
  }
  // The data set as it stands: the demonstration (model 2), then models 1 and 3 chosen.
  const folder = fs.mkdtempSync(path.join(artifactDir, "forms-"));
  for (const keys of ["", "{Enter}1", "{Enter}3"]) {
    if (keys) {
      await typeScript(page, keys);
      await waitForKeyWait(page);
    }
    fs.writeFileSync(path.join(folder, "set.toml"), await page.evaluate(() => window.waitline.dataSet()));
    for (const [form, args] of [["figures", []], ["figures", ["--csv"]], ["fit", []], ["fit", ["--csv"]], ["chart", []]]) {
      const expected = nativeRun([`--${form}`, "set.toml", ...args], folder);
      assert.equal(expected.status, 0, `the native --${form} runs the data set`);
      assert.deepEqual(await call(form, args), expected, `waitline.${form}(${args.join(" ")}) after "${keys}"`);
    }
  }
  // A run refused: the page's form names "the data set" where the native one names its file.
  await typeScript(page, `${ITEM_KEYS.population}0{Enter}`);
  await waitForKeyWait(page);
  fs.writeFileSync(path.join(folder, "set.toml"), await page.evaluate(() => window.waitline.dataSet()));
  const refused = nativeRun(["--figures", "set.toml"], folder);
  assert.equal(refused.status, 1, "the native program refuses a population of 0");
  assert.deepEqual(await call("figures", []), { ...refused, err: refused.err.replace("set.toml", "the data set") },
                   "waitline.figures() of a population of 0");
  fs.rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// The cells of a panel's table: its column titles and its rows (the row header first).
const tableOf = (page, id) => page.$eval(`#${id}`, (table) => ({
  hidden: table.hidden,
  head: [...table.tHead.rows[0].cells].map((c) => c.tagName + ":" + c.textContent),
  rows: [...table.tBodies[0].rows].map((row) => [...row.cells].map((c) => c.textContent)),
  rowHeaders: [...table.tBodies[0].rows].every((row) => row.cells[0].tagName === "TH"),
}));
// A panel's chart: shown, drawn, and with the chart's title and description as its text.
const chartOf = (page, id) => page.$eval(`#${id}`, (img) => ({
  shown: !img.hidden && img.complete && img.naturalWidth > 0, alt: img.alt,
}));
const shownLabelsOf = (page, id) => page.$$eval(`#${id} label:not([hidden])`, (labels) =>
  labels.map((label) => label.textContent));
const fieldsOf = (page, id) => page.$$eval(`#${id} label`, (labels) => labels.map((label) =>
  [label.textContent, document.getElementById(label.htmlFor).value]));

// The panels as a user clicks them: Run figures shows the chart, the figures and the fit tests
// of the data set; Long run and What if open with their fields filled in, and their buttons show
// a table and a chart; a long run moves its progress bar while the screen still takes keys; a
// field the form refuses is said in the form's words. axe finds no violation in each panel.
async function testPanels(browser, url) {
  const page = await openPage(browser, url, { width: 1280, height: 1000 });
  await page.click("#run-figures");
  await page.waitForFunction(() => !document.getElementById("fit-table").hidden, { timeout: HANG_MS });
  assert.equal(await page.$eval("#figures-status", (e) => e.textContent),
               "The run of 30 customers, model 2: two stations in series.");
  const figures = await tableOf(page, "figures-table");
  assert.deepEqual(figures.head, ["TH:Measure", "TH:Value"]);
  assert.deepEqual(figures.rows.slice(0, 2), [["Wq1", "19.2333"], ["Ws1", "29.2"]], "the figures' first rows");
  assert.equal(figures.rows.length, 16, "model 2: six measures per station and four of the system");
  const fit = await tableOf(page, "fit-table");
  assert.deepEqual(fit.head, ["TH:Series", "TH:n", "TH:Classes", "TH:Rate", "TH:χ²", "TH:df",
                              "TH:Critical value (5 %)", "TH:p-value", "TH:Verdict"]);
  // Under a series whose mean is below 10 ticks, the whole-tick caveat, as --fit says it.
  const fitJson = JSON.parse((await page.evaluate(() => window.waitline.fit(["--json"]))).out);
  const expectedRows = [];
  for (const series of fitJson.series) {
    expectedRows.push([series.series, series.verdict]);
    if (series.caveat) expectedRows.push([series.caveat, undefined]);
  }
  assert.ok(fitJson.series.some((series) => series.caveat), "the demonstration has a series under 10 ticks");
  assert.match(fitJson.series.find((series) => series.caveat).caveat,
               /^the values are whole ticks with a mean of [0-9.]+: a continuous test rejects rounded data more often than 5 %; read the verdict with care$/);
  assert.deepEqual(fit.rows.map((row) => [row[0], row[8]]), expectedRows, "the fit tests' verdicts and caveats");
  assert.deepEqual(fit.rows.filter((row) => row.length > 1).map((row) => [row[0], row[8]]),
                   [["gaps", "reject"], ["station1", "reject"], ["station2", "reject"]], "the fit tests' verdicts");
  assert.ok(figures.rowHeaders && fit.rowHeaders, "each row has its header");
  await page.waitForFunction(() => document.getElementById("figures-chart").complete, { timeout: HANG_MS });
  const chart = await chartOf(page, "figures-chart");
  assert.ok(chart.shown, "the chart of the run is drawn");
  assert.match(chart.alt, /^The run of 30 customers, model 2: two stations in series\. A step chart .* Ls = 4\.717617 customers, Wq = 40\.066667 time units\.$/);
  await checkAxe(page, "in the Run figures panel");

  // Long run: the fields as given, then a run of 10 x 1,100,000 arrivals.
  await page.click("#show-long-run");
  assert.equal(await page.$eval("#show-long-run", (e) => e.getAttribute("aria-expanded")), "true");
  assert.deepEqual(await fieldsOf(page, "long-run-form"),
                   [["Model", "1"], ["Servers", "1"], ["Arrival rate λ", "0.9"],
                    ["Arrival rates λ of the classes, class 1 first", "0.3,0.4"], ["Priority", "nonpreemptive"],
                    ["Service rate μ", "1"], ["Abandonment rate θ", "0.5"], ["Population", "10"],
                    ["Arrivals", "exponential"], ["CV of the arrivals", "1"], ["Service", "exponential"],
                    ["CV of the service", "1"],
                    ["Customers", "100000"], ["Replications", "10"], ["Seed", "1"]], "the long run's fields");
  assert.deepEqual(await shownLabelsOf(page, "long-run-form"),
                   ["Model", "Arrival rate λ", "Service rate μ", "Arrivals", "Service", "Customers",
                    "Replications", "Seed"],
                   "the fields of model 1 alone are shown");
  // A choice of times shows the field of its parameter only where it takes one, named by it.
  for (const [choice, shown] of [["erlang", "K of the service"], ["gamma", "CV of the service"],
                                 ["deterministic", null], ["exponential", null]]) {
    await page.select("#long-run-service", choice);
    const labels = await shownLabelsOf(page, "long-run-form");
    assert.equal(labels.find((label) => label.endsWith("of the service")) || null, shown, `service ${choice}`);
  }
  await checkAxe(page, "in the Long run panel");
  await page.click("#long-run-customers", { clickCount: 3 });
  await page.keyboard.type("10000000");
  // The page notes each share the bar shows, with whether Run is disabled then; at the first
  // share between 0 and 1 it types Down on the screen, and notes the share at each redraw of the
  // menu from then on. So the run is watched as it goes, however fast the machine.
  await page.evaluate(() => {
    const bar = document.getElementById("long-run-progress");
    const screen = document.getElementById("screen");
    const seen = window.longRunSeen = { shares: [], runDisabled: [], redraws: [] };
    new MutationObserver(() => {
      seen.shares.push(bar.value);
      seen.runDisabled.push(document.getElementById("run-long-run").disabled);
      if (bar.value > 0 && bar.value < 1 && !seen.typed) {
        seen.typed = true;
        new MutationObserver(() => seen.redraws.push([window.waitline.attributes()[13], bar.value]))
          .observe(screen, { subtree: true, childList: true, characterData: true, attributes: true });
        screen.focus();
        screen.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowDown", code: "ArrowDown", bubbles: true }));
      }
    }).observe(bar, { attributes: true, attributeFilter: ["value"] });
  });
  await page.click("#run-long-run");
  const sharesSeen = () => page.evaluate(() => window.longRunSeen.shares.join(" "));
  const first = await page.waitForFunction(() => window.longRunSeen.shares.find((share) => share > 0 && share < 1),
                                           { timeout: HANG_MS, polling: "mutation" }).then((handle) => handle.jsonValue())
    .catch(async () => assert.fail(`no share between 0 and 1: ${await sharesSeen()}`));
  await page.waitForFunction((first) => window.longRunSeen.shares.some((share) => share > first), { timeout: HANG_MS, polling: "mutation" }, first)
    .catch(async () => assert.fail(`the progress bar stays at ${first}: ${await sharesSeen()}`));
  await page.waitForFunction(() => !document.getElementById("long-run-table").hidden, { timeout: HANG_MS });
  await waitForKeyWait(page);
  const seen = await page.evaluate(() => window.longRunSeen);
  assert.ok(seen.shares.every((share, i) => i === 0 || share >= seen.shares[i - 1]) && seen.shares.at(-1) === 1,
            `the progress bar moves up to 1: ${seen.shares.join(" ")}`);
  assert.ok(seen.runDisabled.every(Boolean), "no second run while one runs");
  // The screen takes a key meanwhile: Down moves the menu's highlight while the run goes on.
  const moved = seen.redraws.find(([letters]) => tableLetters(letters) === table[0].attrs[1][1]);
  assert.ok(moved, "Down reaches the program during the long run");
  assert.ok(moved[1] < 1, `the long run still runs when Down moves the highlight (at ${moved[1]})`);
  assert.equal(await page.$eval("#long-run-status", (e) => e.textContent), "The long run is done.");
  const longRun = await tableOf(page, "long-run-table");
  assert.deepEqual(longRun.head, ["TH:Measure", "TH:Simulated", "TH:± half width (95 %)", "TH:Steady state",
                                  "TH:Formula"]);
  assert.deepEqual(longRun.rows.map((row) => [row[0], row[3]]),
                   [["Ls", "9"], ["Lq", "8.1"], ["Ws", "10"], ["Wq", "9"], ["rho", "0.9"], ["P0", "0.1"], ["Pw", "0.9"]],
                   "the measures beside the steady state");
  if (native) {
    const expected = csvOfNative(["--steady", "--model", "1", "--lambda", "0.9", "--mu", "1", "--customers", "10000000",
                                  "--replications", "10", "--seed", "1", "--csv"]);
    assert.deepEqual(longRun.rows.map((row) => row[1]), expected.map((row) => String(Number(Number(row[1]).toPrecision(6)))),
                     "the simulated means, to 6 digits, are the native run's");
  }
  await page.waitForFunction(() => document.getElementById("long-run-chart").complete, { timeout: HANG_MS });
  const longRunChart = await chartOf(page, "long-run-chart");
  assert.ok(longRunChart.shown, "the long run's chart is drawn");
  assert.match(longRunChart.alt, /^Running mean of Wq: M\/M\/1: lambda 0\.9, mu 1\. .*The dashed line is the textbook Wq, 9\.$/);
  await checkAxe(page, "in the Long run panel with its results");
  await page.click("#long-run-replications", { clickCount: 3 });
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("long-run-status").textContent.includes("Replications"),
                             { timeout: HANG_MS });
  // The refusal in the page's words: the field's name, the thousands parted.
  const refusal = await page.$eval("#long-run-status", (e) => e.textContent);
  assert.match(refusal, /^Replications must be a whole number from 2 to \d{1,3}(,\d{3})*, not "1"$/, "a refused field");
  if (native) {
    const words = nativeRun(["--steady", "--model", "1", "--lambda", "0.9", "--mu", "1", "--customers", "1000000",
                             "--replications", "1", "--seed", "1"]).err.trim();
    assert.equal(refusal.replace(/(\d),(\d)/g, "$1$2"), words.replace(/^waitline: --replications/, "Replications"),
                 "the native refusal, in the page's words");
  }
  assert.ok(await page.$eval("#long-run-table", (e) => e.hidden), "no table for a refused run");

  // What if: the fields as given, then the table of 1 to 10 servers and the cost chart.
  await page.click("#show-what-if");
  assert.deepEqual(await fieldsOf(page, "what-if-form"),
                   [["Model", "mms"], ["Arrival rate λ", "2"],
                    ["Arrival rates λ of the classes, class 1 first", "0.6,0.8"], ["Priority", "nonpreemptive"],
                    ["Service rate μ", "1.5"], ["Abandonment rate θ", "0.5"], ["Population", "10"],
                    ["Arrivals", "exponential"], ["CV of the arrivals", "1"], ["Service", "exponential"],
                    ["CV of the service", "1"], ["Servers", "1:10:1"], ["Server cost", "1"], ["Waiting cost", "2"]], "the what-if fields");
  await checkAxe(page, "in the What if panel");
  await page.click("#run-what-if");
  await page.waitForFunction(() => !document.getElementById("what-if-table").hidden, { timeout: HANG_MS });
  const whatIf = await tableOf(page, "what-if-table");
  assert.deepEqual(whatIf.head.slice(0, 4), ["TH:Servers", "TH:λ", "TH:μ", "TH:ρ"],
                   "the servers swept head each row; no capacity column without a capacity");
  assert.deepEqual(whatIf.rows.map((row) => row[0]), ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"],
                   "one row per number of servers, headed by it");
  const cheapest = whatIf.head.indexOf("TH:Cheapest");
  assert.deepEqual(whatIf.rows.filter((row) => row[cheapest] === "yes").map((row) => row[0]), ["3"], "3 servers are the cheapest");
  assert.equal(whatIf.rows[0].slice(3).join(""), "", "one server has no steady state");
  await page.waitForFunction(() => document.getElementById("what-if-chart").complete, { timeout: HANG_MS });
  const whatIfChart = await chartOf(page, "what-if-chart");
  assert.ok(whatIfChart.shown && whatIfChart.alt !== "", "the what-if chart is drawn, with its text");
  await checkAxe(page, "in the What if panel with its results");
  // Priority classes chosen: the classes' fields in place of λ, a row per class and one of all
  // customers for each number of servers, as the native program gives them.
  await page.select("#what-if-model", "priority");
  assert.deepEqual(await shownLabelsOf(page, "what-if-form"),
                   ["Model", "Arrival rates λ of the classes, class 1 first", "Priority", "Service rate μ",
                    "Servers", "Server cost", "Waiting cost"], "the fields of priority classes");
  await page.click("#run-what-if");
  await page.waitForFunction(() => document.getElementById("what-if-table").tBodies[0].rows.length === 30,
                             { timeout: HANG_MS });
  const classes = await tableOf(page, "what-if-table");
  assert.deepEqual(classes.head.slice(0, 4), ["TH:Servers", "TH:λ", "TH:μ", "TH:Class"],
                   "the servers swept head each row, the class column after μ");
  assert.deepEqual(classes.rows.slice(0, 3).map((row) => row[3]), ["1", "2", ""], "a row per class, then all customers");
  if (native) {
    const expected = csvOfNative(["--solve", "--lambda", "0.6,0.8", "--priority", "nonpreemptive", "--mu", "1.5",
                                  "--servers", "1:10:1", "--server-cost", "1", "--waiting-cost", "2", "--csv"]);
    const wq = classes.head.indexOf("TH:Wq");
    assert.deepEqual(classes.rows.map((row) => row[wq]),
                     expected.map((row) => (row[10] === "" ? "" : String(Number(Number(row[10]).toPrecision(6))))),
                     "the classes' Wq, to 6 digits, are the native program's");
  }
  await checkAxe(page, "in the What if panel with priority classes");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// The Network panel: its labelled text area holds the clinic of docs/clinic.toml; "Solve
// network" shows the table and the drawing, "Simulate network" the simulated figures beside the
// solved ones, a bad file the native program's words; window.waitline.network answers as the
// native program does on a file of the panel's text (network.toml). axe finds no violation.
async function testNetworkPanel(browser, url) {
  const page = await openPage(browser, url, { width: 1280, height: 1000 });
  const clinic = fs.readFileSync(path.join(here, "../../docs/clinic.toml"), "utf8");
  await page.click("#show-network");
  assert.equal(await page.$eval("#show-network", (e) => e.getAttribute("aria-expanded")), "true");
  assert.deepEqual(await fieldsOf(page, "network-form"), [["Network file (TOML)", clinic]],
                   "the text area holds the clinic, labelled");
  await checkAxe(page, "in the Network panel");
  await page.click("#solve-network");
  await page.waitForFunction(() => !document.getElementById("network-table").hidden, { timeout: HANG_MS });
  const solved = await tableOf(page, "network-table");
  assert.deepEqual(solved.head, ["TH:Station", "TH:Measure", "TH:Value", "TH:Formula"]);
  assert.deepEqual(solved.rows.slice(0, 2), [["triage", "lambda", "2.12766", "Jackson"],
                                             ["triage", "rho", "0.531915", "Jackson"]], "the first rows");
  assert.deepEqual(solved.rows.at(-1), ["network", "W", "1.87971", "Jackson"], "the network's W");
  await page.waitForFunction(() => document.getElementById("network-chart").complete, { timeout: HANG_MS });
  const drawing = await chartOf(page, "network-chart");
  assert.ok(drawing.shown, "the drawing is shown");
  assert.match(drawing.alt, /^The open network of 3 stations\. A box per station/);
  await checkAxe(page, "in the Network panel with its results");

  await page.click("#simulate-network");
  await page.waitForFunction(() => document.getElementById("network-status").textContent === "The simulation is done.",
                             { timeout: HANG_MS });
  const simulated = await tableOf(page, "network-table");
  assert.deepEqual(simulated.head, ["TH:Station", "TH:Measure", "TH:Simulated", "TH:± half width (95 %)",
                                    "TH:Steady state", "TH:Formula"]);
  assert.equal(simulated.rows.length, 30, "nine figures per station and three of the network");

  const folder = fs.mkdtempSync(path.join(artifactDir, "network-"));
  const bad = clinic.replace("doctor = 0.6", "doctr = 0.6");
  // services of other distributions: the draws and the empty figures as the native program's
  const general = clinic.replace("mu = 1.0\n", "mu = 1.0\nservice = \"erlang:3\"\n")
    .replace("mu = 2.0\n", "mu = 2.0\nservice = \"lognormal:2\"\n");
  assert.notEqual(general, clinic, "the clinic has the doctor's and the nurse's mu");
  if (native) {
    const call = (args) => page.evaluate((a) => window.waitline.network(a), args);
    for (const [text, args] of [
      [clinic, ["--solve", "--network", "network.toml", "--csv"]],
      [clinic, ["--solve", "--network", "network.toml"]],
      [clinic, ["--steady", "--network", "network.toml", "--customers", "2000", "--replications", "3", "--seed", "5"]],
      // Every half width to 17 digits.
      [clinic, ["--steady", "--network", "network.toml", "--customers", "500", "--replications", "1200", "--seed", "6",
                "--csv"]],
      [clinic, ["--solve", "--network", "network.toml", "--lambda", "2"]],
      [bad, ["--solve", "--network", "network.toml"]],
      [bad, ["--steady", "--network", "network.toml", "--csv"]],
      [general, ["--solve", "--network", "network.toml"]],
      [general, ["--steady", "--network", "network.toml", "--customers", "2000", "--replications", "3", "--seed", "5",
                 "--csv"]],
      [general.replace("erlang:3", "erlang:0"), ["--solve", "--network", "network.toml"]]]) {
      fs.writeFileSync(path.join(folder, "network.toml"), text);
      await page.$eval("#network-text", (e, t) => { e.value = t; }, text);
      assert.deepEqual(await call(args), nativeRun(args, folder), `waitline.network(${args.join(" ")})`);
    }
  }
  // A bad file: the panel says it in the native program's words, and shows no table.
  await page.$eval("#network-text", (e, t) => { e.value = t; }, bad);
  await page.click("#solve-network");
  await page.waitForFunction(() => document.getElementById("network-table").hidden, { timeout: HANG_MS });
  assert.equal(await page.$eval("#network-status", (e) => e.textContent),
               "network.toml:7:8: to names no station \"doctr\"", "the refusal in plain words");
  fs.rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// A chart file of --steady or --solve that names the session's data set file, by any of its
// names, is refused: writing it would overwrite the data set the page keeps. Another name is
// written as ever.
async function testSvgKeepsTheSessionFile(browser, url) {
  const page = await openPage(browser, url);
  const call = (form, args) => page.evaluate((f, a) => window.waitline[f](a), form, args);
  const steady = ["--model", "1", "--lambda", "0.9", "--mu", "1", "--customers", "1000", "--seed", "1"];
  const solve = ["--lambda", "0.5:2:0.5", "--mu", "3"];
  for (const [form, args, file] of [["steady", steady, "waitline.toml"], ["steady", steady, "/waitline.toml"],
                                    ["solve", solve, "./waitline.toml"]]) {
    assert.deepEqual(await call(form, [...args, "--svg", file]),
                     { status: 2, out: "", err: `waitline: --svg ${file}: is the file of the session's data set: not written\n` },
                     `waitline.${form}(... --svg ${file})`);
  }
  assert.equal((await call("steady", [...steady, "--svg", "chart.svg"])).status, 0, "another chart file is written");
  assert.equal((await call("solve", [...solve, "--svg", "what-if.svg"])).status, 0, "another chart file is written");
  await typeScript(page, `${ITEM_KEYS.population}29{Enter}`);
  await waitForKeyWait(page);
  // The session writes its file after the entry as ever: it was not changed outside.
  assert.match(await page.evaluate(() => window.waitline.dataSet()), /^population = 29$/m,
               "the data set kept after the next entry");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// The model-1 demonstration in screen-reader mode (animations off, so that it runs at once):
// every line of the transaction report reaches the log region once and in order, as --report
// has them; nothing of a screen that does not scroll does.
async function testDemonstrationSpoken(browser, url) {
  if (!native) {
    console.log("      (no native program given: the log is not compared with --report)");
    return;
  }
  const page = await openPage(browser, url);
  await page.click("#screen-reader");
  await page.click("#animations");
  await page.focus("#screen");
  // Model 1, BEGIN SIMULATION, then GRAPHS & REPORTS with the transaction report viewed.
  for (const keys of ["{Enter}1", "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", "{Space}", "{Down}{Enter}",
                      "{Space}", "{Space}"]) {
    await typeScript(page, keys);
    await waitForKeyWait(page);
  }
  const logged = await page.$$eval("#output-log div", (lines) => lines.map((line) => line.textContent));
  const folder = fs.mkdtempSync(path.join(artifactDir, "spoken-"));
  fs.writeFileSync(path.join(folder, "set.toml"), await page.evaluate(() => window.waitline.dataSet()));
  const report = nativeRun(["--report", "set.toml"], folder);
  fs.rmSync(folder, { recursive: true, force: true });
  assert.equal(report.status, 0, "the native --report");
  const transactions = report.out.split("\f")[0].split("\n").map((line) => spokenText(line)).filter(Boolean);
  assert.ok(transactions.length > 150, `the transaction report's lines: ${transactions.length}`);
  assert.deepEqual(logged, transactions, "the log region's lines are the transaction report's, once each, in order");
  assert.equal(await page.$eval("#output-log", (e) => e.getAttribute("role")), "log");
  // At the key wait after it, the rows the log said are not said again.
  const spoken = await page.$eval("#spoken", (e) => e.textContent.split("\n"));
  assert.ok(!spoken.some((line) => line.startsWith("Cust#")), `rows the log said, said again: ${spoken.join(" | ")}`);
  await checkAxe(page, "in screen-reader mode, the log filled");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// Reports as text: the report of the data set as it stands, as a document with a heading for
// each screen, tables for the framed screens and each bar as its count; Download as text gives
// exactly the text of the native --report.
async function testReportsAsText(browser, url) {
  const page = await openPage(browser, url);
  const downloads = await allowDownloads(page);
  await page.click("#show-reports");
  await page.waitForFunction(() => !document.getElementById("download-reports").disabled, { timeout: HANG_MS });
  await page.click("#download-reports");
  const text = await downloaded(downloads, "waitline-report.txt");
  const document_ = await page.$eval("#reports-document", (e) => ({
    headings: [...e.querySelectorAll("h3")].map((h) => h.textContent), tables: e.querySelectorAll("table").length,
    text: [...e.querySelectorAll("p, th, td")].map((part) => part.textContent).join(" "), pictures: /[\u2500-\u259f☺☻■►◄Σ∩Φ♦]/.test(e.textContent),
  }));
  const screens = text.split("\f").length;
  assert.deepEqual(document_.headings, Array.from({ length: screens }, (_, i) => `Screen ${i + 1} of ${screens}`),
                   "a heading for each screen");
  assert.ok(document_.tables >= 2, `the framed screens as tables: ${document_.tables}`);
  assert.equal(document_.pictures, false, "no pictures in the document");
  // Every number of the report, in order, a bar counted as the number of its glyphs.
  const numbers = (words) => words.match(/\d+(\.\d+)?(e[-+]\d+)?/g);
  const counted = text.replace(/[☺☻■]+/g, (bar) => ` ${[...bar].length} `);
  assert.deepEqual(numbers(document_.text), numbers(counted), "the document's numbers are the report's");
  if (native) {
    const folder = fs.mkdtempSync(path.join(artifactDir, "reports-"));
    fs.writeFileSync(path.join(folder, "set.toml"), await page.evaluate(() => window.waitline.dataSet()));
    assert.equal(text, nativeRun(["--report", "set.toml"], folder).out, "Download as text is the native --report");
    fs.rmSync(folder, { recursive: true, force: true });
  }
  assert.match(await page.$eval("#reports-status", (e) => e.textContent), new RegExp(`: ${screens} screens\\.$`));
  await checkAxe(page, "with the reports as text");
  fs.rmSync(downloads, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// A long run of 10 x 10^8 customers: Run figures answers while it runs, Stop ends it within half
// a second (timed on the page, from the click to "stopped"), and Esc in the panel does the same;
// the focus never falls to the page. A file that is no data set changes nothing, the long run's
// table kept.
async function testStopLongRun(browser, url) {
  const page = await openPage(browser, url, { width: 1280, height: 1000 });
  await page.click("#show-long-run");
  const start = async () => {
    await page.$eval("#long-run-customers", (e) => { e.value = "100000000"; });
    await page.focus("#run-long-run");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("long-run-progress").value > 0, { timeout: HANG_MS });
    assert.equal(await page.evaluate(() => document.activeElement.id), "stop-long-run", "the focus moves to Stop");
  };
  await start();
  await page.click("#run-figures");
  await page.waitForFunction(() => !document.getElementById("fit-table").hidden, { timeout: HANG_MS });
  assert.ok(await page.$eval("#long-run-progress", (e) => e.value < 1), "Run figures answers while the long run runs");
  const took = await page.evaluate(() => new Promise((resolve) => {
    const began = performance.now();
    const status = document.getElementById("long-run-status");
    new MutationObserver(() => { if (status.textContent.startsWith("Stopped")) resolve(performance.now() - began); })
      .observe(status, { childList: true, characterData: true, subtree: true });
    const stop = document.getElementById("stop-long-run");
    stop.focus();
    stop.click();
  }));
  console.log(`      Stop took ${took.toFixed(1)} ms`);
  assert.ok(took < 500, `Stop took ${took} ms`);
  await page.waitForFunction(() => document.getElementById("announced").textContent === "stopped", { timeout: HANG_MS });
  assert.equal(await page.evaluate(() => document.activeElement.id), "run-long-run", "the focus back on Run");
  assert.ok(await page.$eval("#long-run-table", (e) => e.hidden), "no table of a stopped run");
  await start();
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.getElementById("long-run-status").textContent.startsWith("Stopped"), { timeout: HANG_MS });
  await checkAxe(page, "with a long run stopped");

  // A finished run's table, then a file that is no data set: nothing changes but the note.
  await page.$eval("#long-run-customers", (e) => { e.value = "1000"; });
  await page.click("#run-long-run");
  await page.waitForFunction(() => !document.getElementById("long-run-table").hidden, { timeout: HANG_MS });
  const table = await tableOf(page, "long-run-table");
  const before = await page.evaluate(() => window.waitline.dataSet());
  const folder = fs.mkdtempSync(path.join(artifactDir, "refused-"));
  const bad = path.join(folder, "bad.toml");
  fs.writeFileSync(bad, "model = 7\n");
  await openRefusedFile(page, bad);
  assert.match(await noteOf(page), /^bad\.toml:1:\d+: .*\(the data set is as it was\)$/);
  await page.waitForFunction(() => document.getElementById("announced").textContent.startsWith("bad.toml"), { timeout: HANG_MS });
  assert.deepEqual(await tableOf(page, "long-run-table"), table, "the long run's table after a refused file");
  assert.equal(await page.evaluate(() => window.waitline.dataSet()), before, "the data set after a refused file");
  fs.rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// The Help link opens the help page beside the page: the keys, screen-reader mode, the touch
// keys, and a glossary of every figure.
async function testHelp(browser, url) {
  const page = await openPage(browser, url);
  assert.equal(await page.$eval("#help-link", (e) => e.getAttribute("href")), "help.html");
  // The User's Guide beside it, in a new tab, where make web could build it (CI requires it).
  const guide = await page.$eval("#guide-link", (e) => ({ text: e.textContent, href: e.getAttribute("href"),
                                                           target: e.target }));
  assert.deepEqual(guide, { text: "User's Guide", href: "guide/index.html", target: "_blank" }, "the guide's link");
  if (fs.existsSync(path.join(webDir, "guide", "index.html")) || process.env.WAITLINE_REQUIRE_WEB_TEST === "1") {
    await page.goto(new URL("guide/index.html", url).href);
    assert.equal(await page.title(), "Waitline User's Guide", "the link opens the User's Guide");
  } else {
    console.log("note: no User's Guide in the web folder (make guide puts it there)");
  }
  await page.goto(new URL("help.html", url).href);
  const help = await page.$eval("main", (e) => ({
    headings: [...e.querySelectorAll("h2")].map((h) => h.textContent),
    keys: [...e.querySelectorAll("kbd")].map((k) => k.textContent),
    terms: [...e.querySelectorAll("dt")].map((t) => t.textContent),
  }));
  assert.deepEqual(help.headings, ["Keys", "Screen-reader mode", "Touch keys", "Glossary of the figures"]);
  for (const key of ["Esc", "F1", "PgUp", "F12", "Ctrl-P", "Ctrl-S", "Alt+R"]) assert.ok(help.keys.includes(key), `the key ${key}`);
  for (const term of ["Wq", "Ws", "Lq", "Ls", "Lb", "Wb", "Vls", "ρ (rho)", "P0 (shown as Po on the screens)", "Pw",
                      "waited", "busy", "reset(+/−)", "Rates per 60 time units"]) {
    assert.ok(help.terms.includes(term), `the glossary's ${term}`);
  }
  await checkAxe(page, "on the help page");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// The rows of the native program's CSV for a command line, the header left out.
function csvOfNative(args) {
  const run = nativeRun(args);
  assert.equal(run.status, 0, `the native ${args.join(" ")}`);
  return run.out.trim().split(/\r?\n/).slice(1).map((line) => line.split(","));
}

const { server, url } = await serve(webDir);
const browser = await startBrowser();
let failed = false;
for (const [name, run] of [["the served page", () => testServedPage(browser, url)],
                           ["blink, pause and size", () => testBlinkAndPause(browser, url)],
                           ["Esc typed with the Enter of a run", () => testEscWithTheEnterOfARun(browser, url)],
                           ["reduced motion", () => testReducedMotion(browser, url)],
                           ["the keyboard alone", () => testKeyboardAlone(browser, url)],
                           ["screen-reader mode", () => testScreenReader(browser, url)],
                           ["a clickable menu", () => testClickableMenu(browser, url)],
                           ["200 % zoom", () => testZoom(browser, url)],
                           ["data sets kept, opened and saved", () => testDataSets(browser, url)],
                           ["storage full", () => testStorageFull(browser, url)],
                           ["a touch screen", () => testTouchScreen(browser, url)],
                           ["touch keys on a phone", () => testTouchKeysUncovered(browser, url)],
                           ["the single file from file://", () => testSingleFile(browser)],
                           ["the batch forms as the native program prints them", () => testFormsAsNative(browser, url)],
                           ["the panels of figures, long runs and what-if tables", () => testPanels(browser, url)],
                           ["the network panel", () => testNetworkPanel(browser, url)],
                           ["a chart file keeps the session's data set", () => testSvgKeepsTheSessionFile(browser, url)],
                           ["the demonstration in screen-reader mode", () => testDemonstrationSpoken(browser, url)],
                           ["reports as text", () => testReportsAsText(browser, url)],
                           ["a long run stopped, and a refused file", () => testStopLongRun(browser, url)],
                           ["the help page", () => testHelp(browser, url)]]) {
  if (process.env.WAITLINE_WEB_TESTS && !name.includes(process.env.WAITLINE_WEB_TESTS)) continue;
  try {
    await run();
    console.log(`PASS: ${name}`);
  } catch (error) {
    failed = true;
    console.log(`FAIL: ${name}: ${error.message}`);
  }
}
fs.writeFileSync(path.join(artifactDir, "axe.json"), JSON.stringify(axeReport, null, 2));
for (const { state, violations, incomplete, passes } of axeReport) {
  const toReview = incomplete.map(({ rule, nodes }) => `${rule} (${nodes.length})`).join(", ") || "none";
  console.log(`axe ${state}: ${violations.length} violations, ${passes} rules passed, to review by hand: ${toReview}`);
}
await browser.close();
server.close();
process.exit(failed ? 1 : 0);
