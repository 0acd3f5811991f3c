import { openPage, serve, startBrowser, typeScript, waitForKeyWait } from "./support.mjs";
const keys = process.argv.slice(3);
const { server, url } = await serve(process.argv[2]);
const browser = await startBrowser();
const page = await openPage(browser, url);
const dump = async (k) => { console.log("step " + k); for (const r of await page.evaluate(() => waitline.rows())) console.log("|" + r.trimEnd()); };
await dump("(start)");
for (const k of keys) { await typeScript(page, k === " " ? "{Space}" : k); await waitForKeyWait(page, 60000); await new Promise(r => setTimeout(r, 50)); await dump(k); }
if (page.errors.length) console.log("ERRORS", page.errors);
await browser.close(); server.close();
