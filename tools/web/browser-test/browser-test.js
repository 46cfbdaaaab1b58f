#!/usr/bin/env node
// Plays the browser build in Debian's chromium (SwiftShader's WebGL 2) on an emulated 390x844
// touch phone at pixel ratio 3, through puppeteer-core, and fails on the first thing that is wrong:
//   the page loads with no console error and draws at the capped pixel ratio; a tap starts play;
//   a touch drag walks the paramedic (the pixels where it stood change) to the first patient and
//   picks it up (the patient's marker is gone); the store reaches IndexedDB and a reload opens the
//   same bytes; a second tab on the same store is refused with a message.
//   node browser-test.js URL [--screenshot FILE]
// Chromium is found as $CHROMIUM, else on PATH (chromium, chromium-browser).
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const url = process.argv[2];
const shotAt = process.argv.indexOf("--screenshot");
const screenshot = shotAt > 0 ? process.argv[shotAt + 1] : null;
if (!url) { console.error("usage: browser-test.js URL [--screenshot FILE]"); process.exit(2); }

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try { return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH; install Debian's chromium or set CHROMIUM");
}

const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PixelRatioCap = 2; // app/web/shell.html
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (ok) passes++; else failures++;
}

// The canvas's pixels in a box of CSS pixels, as RGBA bytes read back from a screenshot.
async function pixels(page, x, y, w, h) {
  const png = await page.screenshot({ clip: { x, y, width: w, height: h }, encoding: "base64" });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, c.width, c.height).data);
  }, png);
}
function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.length; i += 4)
    if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 60) changed++;
  return changed / (a.length / 4);
}
// The patient's marker is a saturated red disc.
function redShare(p) {
  let red = 0;
  for (let i = 0; i < p.length; i += 4) if (p[i] > 200 && p[i + 1] < 90 && p[i + 2] < 90) red++;
  return red / (p.length / 4);
}

async function open(browser, errors, query) {
  const page = await browser.newPage();
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(e.message));
  await page.emulate({ viewport: Phone, userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) Mobile" });
  await page.goto(url + (query || ""));
  return page;
}
async function waitRunning(page) {
  await page.waitForFunction(() => window.whRunning || window.whFailed, { timeout: 60000 });
  return page.evaluate(() => window.whFailed || null);
}
async function storeBytes(page) {
  return page.evaluate(() => {
    try { return Array.from(FS.readFile("/store/settings.db")).join(","); } catch (e) { return ""; }
  });
}

(async () => {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "wh-chromium-"));
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", `--user-data-dir=${userDataDir}`,
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
  if (process.getuid?.() === 0) args.push("--no-sandbox"); // chromium refuses root without it
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir });
  try {
    const errors = [];
    const page = await open(browser, errors);
    check((await waitRunning(page)) === null, "the game starts (WebGL 2, store opened)");
    await sleep(2500);
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    check(size[0] === Phone.width * PixelRatioCap && size[1] === Phone.height * PixelRatioCap,
      `the canvas draws at the capped pixel ratio (${size.join("x")})`);

    const button = await pixels(page, 120, 640, 150, 40);
    await page.touchscreen.tap(195, 660);
    await sleep(1500);
    check(changedShare(button, await pixels(page, 120, 640, 150, 40)) > 0.3, "a tap on TAP TO PLAY starts play");

    const medic = await pixels(page, 175, 430, 40, 60);
    const marker = await pixels(page, 175, 285, 40, 40);
    check(redShare(marker) > 0.2, "the first patient's marker is on screen");
    await page.touchscreen.touchStart(195, 600);
    for (let i = 1; i <= 10; i++) { await page.touchscreen.touchMove(195, 600 - 6 * i); await sleep(30); }
    await sleep(1800);
    await page.touchscreen.touchEnd();
    check(changedShare(medic, await pixels(page, 175, 430, 40, 60)) > 0.2, "a touch drag moves the paramedic");
    await sleep(4000);
    if (screenshot) await page.screenshot({ path: screenshot });
    check(redShare(await pixels(page, 175, 285, 40, 40)) < 0.05, "the paramedic picks the patient up (its marker is gone)");

    // The second tab while the first plays: refused, with a message.
    const secondErrors = [];
    const second = await open(browser, secondErrors);
    const refusal = await waitRunning(second);
    check(refusal !== null && /another tab/.test(refusal), "a second tab on the same store is refused");
    await second.close();

    // Hide and reload: what is stored reaches IndexedDB and comes back.
    await page.waitForFunction(() => (window.whSyncs || 0) > 0, { timeout: 20000 }).catch(() => {});
    const before = await storeBytes(page);
    check(before.length > 0, "the store is on the page's file system");
    await page.reload();
    check((await waitRunning(page)) === null, "the reloaded page starts");
    const after = await storeBytes(page);
    check(after === before, "after a reload the store holds what the game stored (money, tutorial, upgrades)");
    check(errors.length === 0, `no console errors${errors.length ? ": " + errors.join(" | ") : ""}`);
  } finally {
    await browser.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
