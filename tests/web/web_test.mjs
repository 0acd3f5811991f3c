// The web edition in a real browser: build/web served on a loopback port and opened in headless
// chromium, then
// - the title, the model-1 demonstration at speed 0 and its report up to the Postsimulation
//   Report, the 25 rows (and the rows' attributes the table names) after every key equal to those
//   the tmux test expects for the same keys (tests/e2e/screens/model1_report.txt);
// - F12 and the Ctrl-P echo fill the printout, which "Download printout" saves;
// - during an animation the page blinks the cells the console blinks, Ctrl-S holds it until a
//   key, and Esc finishes it, also when typed together with the Enter that starts the run;
// - the screen keeps its proportion and fills the window as the window changes;
// - on a touch screen, the row of touch keys and a screen keyboard's typing reach the program;
// - "Save data set" downloads the record's data set, "Open data set" starts the page afresh with
//   a file's data, read as the terminal reads a file (and names the place of the fault in a file
//   that is none);
// - waitline.html opened from file:// plays the title and the demonstration, and Quit ends the
//   page with nothing left running.
// Usage: node web_test.mjs BUILD_WEB_DIR ARTIFACT_DIR [--docs-screenshot FILE]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openPage, readScreens, serve, startBrowser, stepsUpTo, typeScript, waitForKeyWait }
  from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [webDir, artifactDir] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const docsIndex = process.argv.indexOf("--docs-screenshot");
const docsScreenshot = docsIndex > 0 ? path.resolve(process.argv[docsIndex + 1]) : null;
const table = readScreens(path.join(here, "../e2e/screens/model1_report.txt"));
fs.mkdirSync(artifactDir, { recursive: true });

const rowsOf = (page) => page.evaluate(() => window.waitline.rows().map((row) => row.trimEnd()));
const attributesOf = (page) => page.evaluate(() => window.waitline.attributes());

// The table's attribute letters ('.' normal) from the page's ('n' normal).
const tableLetters = (letters) => letters.replaceAll("n", ".");

function differences(expected, got) {
  return expected.map((row, i) => (row === got[i] ? null : `  row ${i + 1}\n    < ${row}\n    > ${got[i]}`))
    .filter(Boolean).join("\n");
}

// Types each step's keys, waits for the program to wait for the next key, and compares.
async function playSteps(page, steps, where) {
  for (const [i, step] of steps.entries()) {
    if (step.keys !== "(start)") await typeScript(page, step.keys);
    await waitForKeyWait(page);
    const what = `${where}, step ${i + 1} (${step.keys})`;
    const rows = await rowsOf(page);
    const wrong = differences(step.rows, rows);
    assert.ok(!wrong, `the screen after ${what} differs (< expected, > shown):\n${wrong}`);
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
  model: "{Enter}", speed: "{Down}{Down}{Down}{Down}{Down}{Enter}", begin: "{Down}{Enter}",
};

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

async function testServedPage(browser, url) {
  const page = await openPage(browser, url);
  assert.ok(await page.$eval("#touch-keys", (e) => e.hidden), "no touch keys without a touch screen");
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

  // Ctrl-P echoes what is written next: the M/M/1 statistics' heading among it.
  await typeScript(page, "{Ctrl-P}{Space}");
  await waitForKeyWait(page);
  await typeScript(page, "{Ctrl-P}");
  await waitForKeyWait(page);
  const echoed = (await page.evaluate(() => window.waitline.printout())).slice(printed.length);
  assert.match(echoed, /Steady State Server Statistics/, "the Ctrl-P echo in the printout");

  // The button saves the printout as waitline-print.txt.
  const downloads = fs.mkdtempSync(path.join(artifactDir, "downloads-"));
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.click("#download-printout");
  assert.equal(await downloaded(downloads, "waitline-print.txt"), printed + echoed, "the downloaded printout");
  fs.rmSync(downloads, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

async function testBlinkAndPause(browser, url) {
  const page = await openPage(browser, url);
  await typeScript(page, `${ITEM_KEYS.model}1`);
  await waitForKeyWait(page);
  await typeScript(page, `${ITEM_KEYS.speed}1{Enter}`);
  await waitForKeyWait(page);
  await typeScript(page, ITEM_KEYS.begin);
  // At speed 1 a waiting customer soon blinks in the queue column; Ctrl-S then holds the
  // animation, so the console's attributes and the page's drawing can be compared at rest.
  // The output may still change a cell between the key and the hold: then resume and try again.
  let console_ = [];
  for (let tries = 0; tries < 20 && !console_.some((row) => row.includes("B")); tries++) {
    if (tries > 0) await typeScript(page, "x");
    await page.waitForFunction(() => window.waitline.attributes().some((row) => /[bx]/.test(row)),
                               { timeout: 20000, polling: 5 });
    await typeScript(page, "{Ctrl-S}");
    await waitForKeyWait(page);
    console_ = (await attributesOf(page)).map((row) => row.replace(/[bx]/g, "B").replace(/[nr]/g, "."));
  }
  assert.ok(console_.some((row) => row.includes("B")), "a blinking cell while held");
  const held = await rowsOf(page);
  const drawn = (await drawnBlinking(page)).map((row) => row.replaceAll("b", "B"));
  assert.deepEqual(drawn, console_, "the cells the page blinks are those the console blinks");
  await new Promise((r) => setTimeout(r, 300));
  assert.deepEqual(await rowsOf(page), held, "Ctrl-S holds the animation");
  await typeScript(page, "x");  // any key resumes, and is not passed on
  await page.waitForFunction((before) => window.waitline.rows().join("\n") !== before,
                             { timeout: 5000, polling: 5 }, held.join("\n"));

  // Esc finishes the animation at once (it has seconds to go at speed 1), on the last screen
  // of the run: the last counters, the clock at the last release, the bar of full blocks.
  await typeScript(page, "{Esc}");
  await waitForKeyWait(page, 3000);
  const finished = await rowsOf(page);
  assert.deepEqual([finished[15], finished[16], finished[17], finished[23]],
                   [" SERVICE RANDOM #'S                 Captured 310",
                    "       INSTRUCTIONS                 Released 321",
                    "SET ANIMATION SPEED                 Clock Time 321                         = 1",
                    "█".repeat(80)], "the screen Esc finishes the run on");

  // The screen keeps the proportion of its cells and fills the window, wide or tall.
  for (const viewport of [{ width: 1920, height: 1080 }, { width: 800, height: 1000 }]) {
    await page.setViewport(viewport);
    const fitted = await page.waitForFunction(() => {
      const box = document.getElementById("screen").getBoundingClientRect();
      const high = window.innerHeight - document.getElementById("controls").offsetHeight;
      const fits = box.width <= window.innerWidth && box.height <= high;
      const fills = box.width >= window.innerWidth - 80 || box.height >= high - 25;
      return fits && fills && { width: box.width, height: box.height };
    }, { timeout: 2000, polling: "raf" }).then((handle) => handle.jsonValue()).catch(() => null);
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
  await waitForKeyWait(page, 3000);
  const rows = await rowsOf(page);
  assert.equal(rows[23], "█".repeat(80), "the run ended at once");
  assert.match(rows[17], /Clock Time 386/, "on the run's last screen");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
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
    const wrong = differences(step.rows, await rowsOf(page));
    assert.ok(!wrong, `the screen after ${what} differs (< expected, > shown):\n${wrong}`);
  };
  await check(steps[0], "the tap");
  await page.tap('#touch-keys [data-key="Enter"]');
  await check(steps[1], "the Enter button");
  await page.tap("#show-keyboard");
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing", "the keyboard's field has the focus");
  await page.keyboard.sendCharacter("1");  // as a screen keyboard types it: no key event
  await check(steps[2], "1 from the screen keyboard");
  await page.tap('#touch-keys [data-key="Down"]');
  await check(steps[3], "the Down button");
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing", "the focus stays for the keyboard");
  await page.keyboard.sendCharacter("P");  // P acts as Down
  await check(steps[4], "P from the screen keyboard");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

async function testSingleFile(browser) {
  // index.html from a disk cannot fetch its WebAssembly, and says which file to open instead.
  const fromDisk = await browser.newPage();
  await fromDisk.goto(`file://${path.join(webDir, "index.html")}`);
  await fromDisk.waitForFunction(() => document.getElementById("note").textContent !== "", { timeout: 5000 });
  assert.equal(await fromDisk.$eval("#note", (e) => e.textContent),
               "From a disk, open waitline.html: index.html needs a web server (make serve).");
  await fromDisk.close();

  const url = `file://${path.join(webDir, "waitline.html")}`;
  const page = await openPage(browser, url);
  await playSteps(page, stepsUpTo(table, "run ended"), "waitline.html from file://");

  // Quit: the page says so, and nothing runs any more: no present, no key taken.
  await typeScript(page, "{Space}");
  await waitForKeyWait(page);
  await typeScript(page, "{Down}{Down}{Down}{Down}{Enter}");
  await page.waitForFunction(() => window.waitline.ended(), { timeout: 5000 });
  const text = await page.evaluate(() => document.getElementById("ended").innerText);
  assert.equal(text, "Waitline has ended. Reload the page to start again.");
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).display), "none");
  const presents = await page.evaluate(() => window.waitline.presents());
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const scriptTime = async () => (await cdp.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "ScriptDuration").value;
  const before = await scriptTime();
  await typeScript(page, "{Enter}{Down}x");
  await new Promise((r) => setTimeout(r, 1000));
  assert.equal(await page.evaluate(() => window.waitline.presents()), presents, "no present after Quit");
  assert.ok((await scriptTime()) - before < 0.02, "no script runs after Quit");
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

// Waits for a file the page downloads into the folder.
async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (let i = 0; i < 100 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
  return fs.readFileSync(file, "utf8");
}

async function openDataSet(page, file) {
  const input = await page.$("#data-set-file");
  await Promise.all([page.waitForNavigation(), input.uploadFile(file)]);
  await waitForKeyWait(page);
}

async function testDataSets(browser, url) {
  const page = await openPage(browser, url);
  const downloads = fs.mkdtempSync(path.join(artifactDir, "downloads-"));
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });

  // Save: the record's data set as it stands, here with model 3 chosen.
  await typeScript(page, "{Enter}3");
  await waitForKeyWait(page);
  await page.click("#save-data-set");
  const saved = await downloaded(downloads, "waitline.toml");
  assert.match(saved, /^model = 3\b/m, "the saved data set has the model chosen");
  assert.match(saved, /^population = 30\b/m, "the saved data set has the demonstration's population");

  // Open: the page starts afresh with the file's data (model 3, speed 0); the printout stays.
  await typeScript(page, "{F12}");
  await waitForKeyWait(page);
  const printout = await page.evaluate(() => window.waitline.printout());
  const file = path.join(downloads, "model3-speed0.toml");
  fs.writeFileSync(file, saved.replace(/^speed = \d+/m, "speed = 0"));
  await openDataSet(page, file);
  assert.equal(await page.$eval("#note", (e) => e.textContent), "Opened the data set model3-speed0.toml.");
  assert.equal(await page.evaluate(() => window.waitline.printout()), printout, "the printout over the reload");
  const rows = await rowsOf(page);
  assert.equal(rows[12], " PICK SERVICE MODEL                 ∩∩∩∩∩", "row 13: no second station in series");
  assert.equal(rows[18], "***BEGIN SIMULATION                 ∩∩∩∩∩", "row 19: the parallel model's second server");
  await typeScript(page, "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}");
  await waitForKeyWait(page);
  assert.equal((await rowsOf(page))[23], "█".repeat(80), "the run at the file's speed 0 ends at once");

  // A file that is no data set: its place and fault are named, the demonstration data kept.
  const bad = path.join(downloads, "bad.toml");
  fs.writeFileSync(bad, "population = 30\nmodel = 7\n");
  await openDataSet(page, bad);
  assert.match(await page.$eval("#note", (e) => e.textContent),
               /^bad\.toml:2:\d+: .+ \(the demonstration data is kept\)$/, "the note on a bad file");
  const wrong = differences(table[0].rows, await rowsOf(page));
  assert.ok(!wrong, `the title screen after a bad file differs (< expected, > shown):\n${wrong}`);

  // The bytes as the terminal reads them: a leading byte-order mark is skipped, a Latin-1 byte
  // (here in a comment) is refused with the terminal's words.
  const bom = path.join(downloads, "bom.toml");
  fs.writeFileSync(bom, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from("model = 1\n")]));
  await openDataSet(page, bom);
  assert.equal(await page.$eval("#note", (e) => e.textContent), "Opened the data set bom.toml.");
  const latin1 = path.join(downloads, "latin1.toml");
  fs.writeFileSync(latin1, Buffer.from("# f\xe9vrier\nmodel = 1\n", "latin1"));
  await openDataSet(page, latin1);
  assert.equal(await page.$eval("#note", (e) => e.textContent),
               "latin1.toml:1:4: this is not UTF-8 text (a Latin-1 or Windows file? save it as " +
               "UTF-8) (the demonstration data is kept)", "the note on a Latin-1 file");
  fs.rmSync(downloads, { recursive: true, force: true });
  assert.deepEqual(page.errors, [], "script errors on the page");
  await page.close();
}

const { server, url } = await serve(webDir);
const browser = await startBrowser();
let failed = false;
for (const [name, run] of [["the served page", () => testServedPage(browser, url)],
                           ["blink, pause and size", () => testBlinkAndPause(browser, url)],
                           ["data sets opened and saved", () => testDataSets(browser, url)],
                           ["Esc typed with the Enter of a run", () => testEscWithTheEnterOfARun(browser, url)],
                           ["a touch screen", () => testTouchScreen(browser, url)],
                           ["the single file from file://", () => testSingleFile(browser)]]) {
  try {
    await run();
    console.log(`PASS: ${name}`);
  } catch (error) {
    failed = true;
    console.log(`FAIL: ${name}: ${error.message}`);
  }
}
await browser.close();
server.close();
process.exit(failed ? 1 : 0);
