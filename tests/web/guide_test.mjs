// The User's Guide as a reader meets it: every link and picture of build/guide/index.html
// resolves within its folder, every picture has a text alternative, and axe-core's WCAG 2.1 A
// and AA rules find no violation on the page.
// Usage: node guide_test.mjs GUIDE_DIR
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { AxePuppeteer } from "@axe-core/puppeteer";
import { newPage, startBrowser } from "./support.mjs";

const guide = path.resolve(process.argv[2]);
const browser = await startBrowser();
try {
  const page = await newPage(browser);
  await page.goto(pathToFileURL(path.join(guide, "index.html")).href);
  const { links, ids, pictures } = await page.evaluate(() => ({
    links: [...document.querySelectorAll("a[href]")].map((a) => a.getAttribute("href")),
    ids: [...document.querySelectorAll("[id]")].map((e) => e.id),
    pictures: [...document.querySelectorAll("img")].map((img) => ({
      src: img.getAttribute("src"), alt: img.getAttribute("alt"), loaded: img.complete && img.naturalWidth > 0 })),
  }));
  for (const href of links) {
    if (/^[a-z]+:/.test(href)) continue;  // an address outside the guide (http:, mailto:)
    const [file, anchor] = href.split("#");
    if (file) assert.ok(fs.existsSync(path.join(guide, decodeURIComponent(file))), `the link ${href} resolves`);
    if (!file && anchor) assert.ok(ids.includes(decodeURIComponent(anchor)), `the link ${href} names a heading`);
  }
  assert.ok(pictures.length > 0, "the guide has pictures");
  for (const { src, alt, loaded } of pictures) {
    assert.ok(alt && alt.trim().length > 10, `the picture ${src} has a text alternative`);
    assert.ok(!src.includes("/") || !src.startsWith("/"), `the picture ${src} is relative`);
    assert.ok(loaded, `the picture ${src} loads`);
  }
  const result = await new AxePuppeteer(page).withTags(["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]).analyze();
  const violations = result.violations.map((v) => `${v.id}: ${v.nodes.length} (${v.help})`);
  assert.deepEqual(violations, [], "axe's violations on the guide");
  console.log(`PASS: the guide's ${links.length} links and ${pictures.length} pictures resolve; axe: ${result.passes.length} rules passed, no violation`);
  await page.close();
} finally {
  await browser.close();
}
