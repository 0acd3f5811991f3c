// The User's Guide's pictures of the web edition: for each shot, the page of the built web
// edition in headless chromium, the keys of its steps typed as the in-memory console's scripts
// write them, each step waiting until the screen shows its text, then a picture of the page.
// Usage: node page_shots.mjs WEB_DIR OUT_DIR SHOTS.json, with SHOTS.json a list of
// { name, steps: [[keys, text]] }; writes OUT_DIR/NAME.png.
import fs from "node:fs";
import path from "node:path";
import { openPage, serve, startBrowser, typeScript } from "../../tests/web/support.mjs";

const [webDir, outDir, shotsFile] = process.argv.slice(2);
const shots = JSON.parse(fs.readFileSync(shotsFile, "utf8"));
const { server, url } = await serve(path.resolve(webDir));
const browser = await startBrowser();
try {
  for (const { name, steps } of shots) {
    const page = await openPage(browser, url, { width: 1100, height: 760 });
    for (const [keys, text] of steps) {
      await page.focus("#screen");
      if (keys !== "(start)") await typeScript(page, keys);
      await page.waitForFunction((t) => window.waitline.rows().join("\n").includes(t),
                                 { timeout: 120000, polling: 20 }, text);
    }
    await page.screenshot({ path: path.join(outDir, `${name}.png`) });
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
