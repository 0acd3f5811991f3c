// Plays the model-1 demonstration at its own pace in screen-reader mode (BEGIN SIMULATION, then
// the transaction report viewed to its end) and counts what the live regions said.
import { startBrowser, openPage, serve, typeScript, waitForKeyWait } from "./support.mjs";
const [dir, reportFile] = process.argv.slice(2);
import fs from "node:fs";
const { server, url } = await serve(dir);
const browser = await startBrowser();
const page = await openPage(browser, url);
await page.click("#screen-reader");
await page.focus("#screen");
await page.evaluate(() => {
  const said = window.said = { updates: 0, lines: [], start: performance.now() };
  const watch = (id, lines) => {
    const e = document.getElementById(id);
    if (!e) return;
    new MutationObserver((records) => {
      if (id === "output-log") {
        for (const r of records) for (const n of r.addedNodes) { said.updates++; said.lines.push(n.textContent); }
      } else if (e.textContent !== "") { said.updates++; said.lines.push(...e.textContent.split("\n")); }
    }).observe(e, { childList: true, characterData: true, subtree: true });
  };
  watch("spoken"); watch("output-log"); watch("announced");
});
const t0 = Date.now();
for (const keys of ["{Enter}1", "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", "{Space}", "{Down}{Enter}", "{Space}{Space}"]) {
  await typeScript(page, keys);
  await waitForKeyWait(page, 600000);
}
const seconds = (Date.now() - t0) / 1000;
const said = await page.evaluate(() => window.said);
const report = fs.readFileSync(reportFile, "utf8").split("\f")[0].split("\n").map((l) => l.trim()).filter((l) => /[A-Za-z0-9]/.test(l));
const norm = (l) => l.replace(/\s+/g, " ").replace(/, /g, " ").trim();
const spokenSet = said.lines.map(norm);
let found = 0;
for (const line of report) if (spokenSet.includes(norm(line))) found++;
console.log(JSON.stringify({ seconds, transactionLinesShown: report.length, transactionLinesSpoken: found,
  linesSpokenInAll: said.lines.length, updates: said.updates, perMinute: +(said.updates / (seconds / 60)).toFixed(1) }));
await browser.close(); server.close();
