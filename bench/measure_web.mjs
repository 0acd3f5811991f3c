// The web edition's figures, measured on the page in headless chromium (not a test: it prints
// numbers and checks nothing). Prints
//   1. the size of build/web, file by file and in all;
//   2. the time from the start of loading to the title screen, served and from file://;
//   3. the pace: the single-server demonstration at speed 1 and at speed 2, from the Enter on
//      BEGIN SIMULATION to the bar of full blocks, and their ratio (2 when the pace is exact);
//   4. responsiveness during that animation: how long the program takes to take a key (Ctrl-S
//      and the key that resumes, typed over and over), how long the page takes to fit a new
//      window size (including the DevTools round trip), the longest task of the page, and how
//      many screens a second the program shows;
//   5. the long run of M/M/1 (lambda 0.9, mu 1, 10 x 10^7 customers, seed 1) through
//      window.waitline.steady, its first call (the worker started) and later ones, on one worker
//      (--threads 1) and in parts on the workers (no --threads), against the native program's
//      --threads 1 and every core (build/waitline beside build/web), with the load average.
// Usage: node bench/measure_web.mjs [build/web] [--long-run]   (after make build and make web;
// uses tests/web's packages; --long-run measures 5 alone)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { openPage, serve, startBrowser, typeScript, waitForKeyWait } from "../tests/web/support.mjs";

const longRunOnly = process.argv.includes("--long-run");
const webDir = path.resolve(process.argv.slice(2).find((arg) => !arg.startsWith("--")) || "build/web");
const fixed = (x, digits = 1) => x.toFixed(digits);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
  console.log(`1. build/web (${webDir})`);
  let total = 0;
  for (const name of fs.readdirSync(webDir).sort()) {
    const bytes = fs.statSync(path.join(webDir, name)).size;
    total += bytes;
    console.log(`   ${name.padEnd(32)} ${String(bytes).padStart(8)} bytes`);
  }
  console.log(`   ${"in all".padEnd(32)} ${String(total).padStart(8)} bytes (${fixed(total / 1048576, 2)} MiB)`);
}

async function loadTimes(browser, url) {
  const times = { served: [], file: [] };
  for (let i = 0; i < 5; i++) {
    for (const [kind, address] of [["served", url], ["file", `file://${path.join(webDir, "waitline.html")}`]]) {
      const context = await browser.createBrowserContext();  // a cold cache every time
      const page = await openPage(context, address);
      times[kind].push(await page.evaluate(() => window.waitline.titleShownAfter()));
      await context.close();
    }
  }
  console.log("2. from the start of loading to the title screen (median of 5, cold cache)");
  console.log(`   index.html served on loopback   ${fixed(median(times.served))} ms`);
  console.log(`   waitline.html from file://      ${fixed(median(times.file))} ms`);
}

const RUN_TO_BEGIN = (speed) => `{Enter}1{Down}{Down}{Down}{Down}{Down}{Enter}${speed}{Enter}{Down}`;

// Milliseconds from the Enter on BEGIN SIMULATION to the program waiting with the bar shown;
// `during` runs meanwhile.
async function runDemonstration(page, speed, during = async () => {}) {
  await typeScript(page, RUN_TO_BEGIN(speed));
  await waitForKeyWait(page);
  const start = Date.now();
  await typeScript(page, "{Enter}");
  await during();
  await page.waitForFunction(() => window.waitline.waiting() && window.waitline.rows()[23].startsWith("█".repeat(80)),
                             { timeout: 600000, polling: 10 });
  return Date.now() - start;
}

async function pace(browser, url) {
  const times = {};
  for (const speed of [1, 2]) {
    const page = await openPage(browser, url);
    times[speed] = await runDemonstration(page, speed);
    await page.close();
  }
  console.log("3. the pace of the single-server demonstration");
  console.log(`   speed 1  ${fixed(times[1] / 1000, 2)} s`);
  console.log(`   speed 2  ${fixed(times[2] / 1000, 2)} s`);
  console.log(`   ratio    ${fixed(times[2] / times[1], 3)} (exact: 2; within 3 %: 1.94 to 2.06)`);
}

async function responsiveness(browser, url) {
  const page = await openPage(browser, url);
  await page.evaluate(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({ type: "longtask", buffered: false });
  });
  const resizes = [];
  const presentsBefore = await page.evaluate(() => window.waitline.presents());
  const runTime = await runDemonstration(page, 1, async () => {
    for (let i = 0; i < 20; i++) {
      await new Promise((r) => setTimeout(r, 100));
      await typeScript(page, i % 2 === 0 ? "{Ctrl-S}" : "x");  // hold, then any key resumes
    }
    for (const [i, width] of [1000, 1600, 900, 1400, 1280].entries()) {
      const start = performance.now();
      await page.setViewport({ width, height: 700 + 50 * i });
      await page.waitForFunction((w) => window.innerWidth === w &&
                                   document.getElementById("screen").getBoundingClientRect().width <= w,
                                 { timeout: 5000, polling: "raf" }, width);
      resizes.push(performance.now() - start);
    }
  });
  const presents = (await page.evaluate(() => window.waitline.presents())) - presentsBefore;
  const delays = await page.evaluate(() => window.waitline.keyDelays());
  const longest = await page.evaluate(() => window.longestTask);
  console.log("4. responsiveness during the speed-1 animation");
  console.log(`   key typed to key taken   median ${fixed(median(delays))} ms, longest ${fixed(Math.max(...delays))} ms (${delays.length} keys)`);
  console.log(`   new window size fitted   median ${fixed(median(resizes))} ms, longest ${fixed(Math.max(...resizes))} ms (${resizes.length} sizes, DevTools round trip included)`);
  console.log(`   longest task of the page ${longest > 0 ? `${fixed(longest)} ms` : "none over 50 ms"}`);
  console.log(`   screens shown            ${fixed(presents / (runTime / 1000))} a second (at most 60)`);
  await page.close();
}

const LONG_RUN = ["--model", "1", "--lambda", "0.9", "--mu", "1", "--customers", "10000000",
                  "--replications", "10", "--seed", "1"];
const load = () => os.loadavg().map((x) => x.toFixed(1)).join(" ");

async function longRun(browser, url) {
  console.log(`5. the long run ${LONG_RUN.join(" ")} (median of 3 later calls)`);
  const program = path.join(webDir, "..", "waitline");
  const nativeSeconds = (args) => {
    const times = [];
    for (let i = 0; i < 3; i++) {
      const start = process.hrtime.bigint();
      execFileSync(program, ["--steady", ...args], { stdio: "ignore" });
      times.push(Number(process.hrtime.bigint() - start) / 1e9);
    }
    return median(times);
  };
  const native = { one: nativeSeconds([...LONG_RUN, "--threads", "1"]), all: nativeSeconds(LONG_RUN) };
  console.log(`   native --threads 1           ${fixed(native.one, 3)} s   (load average ${load()})`);
  console.log(`   native, every core           ${fixed(native.all, 3)} s`);
  for (const [name, args] of [["one worker (--threads 1)", [...LONG_RUN, "--threads", "1"]],
                              [`in parts (up to 8 workers; ${os.cpus().length} cores)`, LONG_RUN]]) {
    const page = await openPage(browser, url);
    const seconds = () => page.evaluate(async (a) => {
      const start = performance.now();
      const output = await window.waitline.steady(a);
      if (output.status !== 0) throw new Error(output.err);
      return (performance.now() - start) / 1000;
    }, args);
    const first = await seconds();
    const later = median([await seconds(), await seconds(), await seconds()]);
    console.log(`   page, ${name.padEnd(26)} first call ${fixed(first, 3)} s, later ${fixed(later, 3)} s: ` +
                `${fixed(native.one / later, 2)} x native --threads 1   (load average ${load()})`);
    await page.close();
  }
}

if (!longRunOnly) sizes();
const { server, url } = await serve(webDir);
const browser = await startBrowser();
try {
  if (!longRunOnly) {
    await loadTimes(browser, url);
    await pace(browser, url);
    await responsiveness(browser, url);
  }
  await longRun(browser, url);
} finally {
  await browser.close();
  server.close();
}
