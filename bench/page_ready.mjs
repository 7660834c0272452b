// The browser page's start: from the navigation's start to the engine loaded and the form drawn
// (the page's own performance.now() when it is ready), in Debian's headless Chromium, over RUNS
// loads of the page from file:// in one browser, each in a fresh tab. Prints the median and the
// page file's size.
// Usage: node bench/page_ready.mjs [PAGE.html] [RUNS]   (default: build-web/safety-valve-calc.html, 21)
import { statSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "../web/tests/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js";

const page = resolve(process.argv[2] ?? "build-web/safety-valve-calc.html");
const runs = Number(process.argv[3] ?? 21);
if (!Number.isInteger(runs) || runs < 1) throw new Error(`RUNS must be a positive number, not ${process.argv[3]}`);
const browser = await puppeteer.launch({
  executablePath: process.env.SVC_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run"],
});
const times = [];
for (let i = 0; i <= runs; ++i) {
  const tab = await browser.newPage();
  await tab.setOfflineMode(true);
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForSelector("body[data-ready=true]");
  const ms = Number(await tab.$eval("body", (b) => b.dataset.readyMs));
  if (i > 0) times.push(ms);  // the first load warms the browser
  await tab.close();
}
await browser.close();
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`page ready (engine loaded, form drawn): median ${median} ms over ${runs} loads ` +
            `(min ${times[0]}, max ${times[times.length - 1]}); page file ${statSync(page).size} bytes`);
