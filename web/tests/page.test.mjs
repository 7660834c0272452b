// The browser page in Debian's headless Chromium: it opens from file:// with the network blocked
// and asks for nothing; the input rules show, step by step, the states the desktop window shows
// (web/tests/rule-states.txt, which the desktop's own test compares with); a click that ends in
// the error box; a worked case with its results and corner; the sheet printed to PDF.
// Usage: SVC_PAGE=build-web/safety-valve-calc.html node --test web/tests/page.test.mjs
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const here = dirname(fileURLToPath(import.meta.url));
const pagePath = resolve(process.env.SVC_PAGE ?? join(here, "../../build-web/safety-valve-calc.html"));
const pageUrl = pathToFileURL(pagePath).href;
const chromium = process.env.SVC_CHROMIUM ?? "/usr/bin/chromium";

let browser;
let scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), "svc-page-"));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run"],
    userDataDir: join(scratch, "profile"),
  });
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A fresh page with the network cut off; every request it makes is recorded.
async function openPage() {
  const page = await browser.newPage();
  const requests = [];
  await page.setOfflineMode(true);
  await page.setRequestInterception(true);
  // The engine's WebAssembly is inside the page, decoded from a data: URL; anything else
  // (another file, the network) is recorded and refused.
  page.on("request", (request) => {
    const url = request.url();
    if (url.startsWith("data:")) return request.continue();
    requests.push(url.length > 200 ? url.slice(0, 200) + "…" : url);
    if (url === pageUrl) request.continue();
    else request.abort();
  });
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(pageUrl);
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  return { page, requests, errors };
}

async function typeInto(page, edit, text) {
  if (await page.$eval(`#${edit}`, (el) => el.disabled)) return;  // keys reach no greyed-out edit
  await page.click(`#${edit}`, { clickCount: 3 });
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyA");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  if (text !== "") await page.keyboard.type(text);
}

async function choose(page, combo, index) {
  await page.select(`#${combo}`, String(index));
}

// The same lines the desktop's test writes for its window.
function ruleState(page) {
  return page.evaluate(() => {
    const lines = [];
    const red = (el) => getComputedStyle(el).borderTopColor === "rgb(255, 0, 0)";
    for (let i = 1; i <= 17; ++i) {
      const e = document.getElementById("Edit" + i);
      lines.push(`Edit${i} ${e.disabled ? "disabled" : "enabled"} '${e.value}'`);
    }
    for (let i = 1; i <= 5; ++i) {
      const c = document.getElementById("ComboBoxEx" + i);
      const colour = { "rgb(0, 0, 255)": "blue", "rgb(128, 128, 128)": "gray" }[c.style.color] ?? "plain";
      lines.push(`ComboBoxEx${i} ${c.disabled ? "disabled" : "enabled"} ${colour} ${Number(c.value)}`);
    }
    for (let i = 1; i <= 22; ++i)
      lines.push(`Shape${i} ${red(document.getElementById("Shape" + i)) ? "red" : "clear"}`);
    return lines.join("\n") + "\n";
  });
}

test("opens from file:// with the network blocked and requests nothing else", async () => {
  const { page, requests, errors } = await openPage();
  assert.deepEqual(requests, [pageUrl]);
  assert.deepEqual(errors, []);
  assert.equal(await page.title(), "安全阀计算程序");
  await page.close();
});

test("the input rules show the window's states, step by step", async () => {
  const { page } = await openPage();
  const { steps } = JSON.parse(readFileSync(join(here, "rule-steps.json"), "utf8"));
  let states = "# start\n" + (await ruleState(page));
  for (const [i, step] of steps.entries()) {
    if ("choose" in step) {
      await choose(page, step.choose, step.index);
      states += `# ${i + 1}: choose ${step.choose} ${step.index}\n`;
    } else {
      await typeInto(page, step.type, step.text);
      states += `# ${i + 1}: type ${step.type} '${step.text}'\n`;
    }
    states += await ruleState(page);
  }
  assert.equal(states, readFileSync(join(here, "rule-states.txt"), "utf8"));
  await page.close();
});

const kVessel = { Edit1: "100", Edit2: "0.046", Edit3: "0.04", Edit4: "400", Edit5: "2", Edit6: "10", Edit7: "5" };
const kGas = { Edit9: "1.0", Edit10: "0.65", Edit11: "29", Edit12: "1", Edit13: "20", Edit14: "1.4" };

async function fillGasFullLift(page, extra = {}, selections = [0, 0, -1, 0, 0]) {
  for (const [i, index] of selections.entries())
    if (index >= 0) await choose(page, `ComboBoxEx${i + 1}`, index);
  for (const [edit, text] of Object.entries({ ...kVessel, ...kGas, ...extra })) await typeInto(page, edit, text);
}

test("a text that is no number ends the click in the error box, then its edit has the focus", async () => {
  const { page } = await openPage();
  await fillGasFullLift(page, { Edit4: "abc" });
  await page.focus("#Button1");
  await page.keyboard.press("Enter");
  await page.waitForSelector("dialog.box[open]");
  const box = await page.$eval("dialog.box[open]", (d) => ({
    title: d.querySelector(".box-title").textContent,
    text: d.querySelector(".box-text").textContent,
    modal: d.matches(":modal"),
  }));
  assert.deepEqual(box, { title: "安全阀计算软件", text: "'abc' is not a valid floating point value.", modal: true });
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.querySelector("dialog.box"));
  const focus = await page.evaluate(() => ({
    id: document.activeElement.id,
    selected: document.activeElement.selectionStart === 0 && document.activeElement.selectionEnd === 3,
  }));
  assert.deepEqual(focus, { id: "Edit4", selected: true });
  await page.close();
});

test("a worked case shows its four results, and the sheet prints to PDF", async () => {
  const { page } = await openPage();
  await fillGasFullLift(page);
  await page.click("#Button1");
  await page.waitForFunction(() => document.getElementById("StaticText4").textContent !== "");
  const results = await page.$$eval("output.result", (els) => els.map((e) => e.textContent));
  assert.deepEqual(results, ["443.2369", "62.8319", "53.1373", "8.2254"]);
  assert.equal(await page.$("dialog.box"), null);

  const pdf = join(scratch, "sheet.pdf");
  writeFileSync(pdf, await page.pdf({ format: "A4" }));
  const text = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" });
  for (const expected of ["443.2369", "62.8319", "53.1373", "8.2254", "计算结果"])
    assert.ok(text.includes(expected), `the printed sheet lacks ${expected}:\n${text.slice(0, 2000)}`);
  await page.emulateMediaType("print");
  assert.equal(await page.$eval("#window", (w) => getComputedStyle(w).display), "none", "the window is not printed");
  await page.close();
});

// The corner after a click, as the window's cross-check tests show it for the same cases.
for (const row of [
  { name: "valid: no corner", selections: [0, 0, -1, 0, 0], extra: {}, line: null },
  { name: "shortfall: amber", selections: [1, 0, 3, 0, 0], extra: {}, line: "对照 API 520/521：\n泄放能力偏小 72%", kind: "warning" },
  { name: "marginal: neutral", selections: [1, 0, 0, 0, 0], extra: { Edit9: "0.5" }, line: "对照 API：\n略小 4%", kind: "note" },
]) {
  test(`the corner after a click, ${row.name}`, async () => {
    const { page } = await openPage();
    await fillGasFullLift(page, row.extra, row.selections);
    await page.click("#Button1");
    await page.waitForFunction(() => window.svcPage.lastClick() !== null);
    const corner = await page.$eval("#CrossCheckWarning", (c) => ({
      hidden: c.hidden, line: c.textContent, kind: c.className.replace("corner ", ""), tip: c.title,
    }));
    if (row.line === null) {
      assert.equal(corner.hidden, true);
    } else {
      assert.deepEqual([corner.hidden, corner.line, corner.kind], [false, row.line, row.kind]);
      assert.ok(corner.tip.endsWith("（单击查看对照计算）"), corner.tip);
    }
    await page.close();
  });
}
