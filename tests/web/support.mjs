// Helpers of the browser test and the web figures: Debian's chromium started headless through
// puppeteer-core, a loopback server for build/web, the shared tables of screens
// (tests/e2e/screens/*.txt, which the tmux tests play too), and the keys of an in-memory console
// script as the browser types them.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

// The chromium on PATH, headless, with a profile of its own that is removed on close; it never
// downloads anything. The sandbox is left out only for root, which it refuses to run under.
export async function startBrowser() {
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "waitline-chromium-"));
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A blank page in a browser context of its own, so that what one page keeps in the browser's
// storage is not there for the next; closing the page closes its context. The page collects its
// script errors in page.errors.
export async function newPage(browser, viewport = { width: 1280, height: 800 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  const close = page.close.bind(page);
  page.close = async () => {
    await close();
    await context.close();
  };
  return page;
}

// Opens the page at `url` and waits for the program's first key wait.
export async function openPage(browser, url, viewport = { width: 1280, height: 800 }) {
  const page = await newPage(browser, viewport);
  await page.goto(url);
  await waitForKeyWait(page);
  return page;
}

// How long a wait for a condition may take: only a hang takes so long, on however loaded a
// machine.
export const HANG_MS = 120000;

// Waits until the program waits for a key with every typed key taken (or has ended).
export async function waitForKeyWait(page, timeout = HANG_MS) {
  await page.waitForFunction(() => window.waitline && (window.waitline.waiting() || window.waitline.ended()),
                             { timeout, polling: 5 });
}

// The steps of a table: { keys, rows (25, trailing blanks dropped), attrs: [[row, letters]],
// cursor (null: not checked; "hidden"; or [row, column]), mark }.
export function readScreens(file) {
  const steps = [];
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    const step = steps[steps.length - 1];
    if (line.startsWith("step ")) {
      steps.push({ keys: line.slice(5), rows: [], attrs: [], cursor: null, mark: null });
    } else if (line.startsWith("|")) {
      step.rows.push(line.slice(1).trimEnd());
    } else if (line.startsWith("attrs ")) {
      const [, row, letters] = line.split(" ");
      step.attrs.push([Number(row), letters]);
    } else if (line.startsWith("cursor ")) {
      const where = line.slice(7);
      step.cursor = where === "hidden" ? where : where.split(" ").map(Number);
    } else if (line.startsWith("mark ")) {
      step.mark = line.slice(5);
    }
  }
  for (const [i, step] of steps.entries()) {
    if (step.rows.length !== 25) throw new Error(`${file}: step ${i + 1} has ${step.rows.length} rows`);
  }
  return steps;
}

// The steps up to and including the one marked `mark`.
export function stepsUpTo(steps, mark) {
  const last = steps.findIndex((step) => step.mark === mark);
  if (last < 0) throw new Error(`no mark "${mark}" in the table`);
  return steps.slice(0, last + 1);
}

// The browser's names of the keys of a script ("{Enter}", "{Ctrl-P}", "s" ...): each key is
// [modifier or null, key].
const BROWSER_KEYS = {
  Enter: "Enter", Esc: "Escape", Bksp: "Backspace", Tab: "Tab", Space: "Space",
  Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
  PgUp: "PageUp", PgDn: "PageDown", Home: "Home", End: "End", Ins: "Insert", Del: "Delete",
};
export function scriptKeys(script) {
  const keys = [];
  for (let i = 0; i < script.length; i++) {
    if (script[i] !== "{") {
      keys.push([null, script[i]]);
      continue;
    }
    const close = script.indexOf("}", i);
    const name = script.slice(i + 1, close);
    i = close;
    let match;
    if (BROWSER_KEYS[name]) keys.push([null, BROWSER_KEYS[name]]);
    else if (/^F([1-9]|1[0-2])$/.test(name)) keys.push([null, name]);
    else if ((match = /^(Ctrl|Alt)-([A-Za-z])$/.exec(name))) {
      keys.push([match[1] === "Ctrl" ? "Control" : "Alt", `Key${match[2].toUpperCase()}`]);
    } else throw new Error(`no browser key for {${name}}`);
  }
  return keys;
}

export async function typeScript(page, script) {
  for (const [modifier, key] of scriptKeys(script)) {
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    if (modifier) await page.keyboard.up(modifier);
  }
}

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".woff2": "font/woff2", ".txt": "text/plain; charset=utf-8",
};

// Serves a folder on 127.0.0.1 at a free port; resolves to { server, url }.
export function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}
