// Debian's chromium through puppeteer-core, as the browser test and the benchmark start it:
// headless, SwiftShader's WebGL 2, a private profile removed afterwards, an emulated phone.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

// A 390x844 touch phone at pixel ratio 3; the page draws at no more than PixelRatioCap.
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PhoneAgent = "Mozilla/5.0 (Linux; Android 14; Phone) Mobile";
const PixelRatioCap = 2; // app/web/shell.html

// Chromium is found as $CHROMIUM, else on PATH (chromium, chromium-browser).
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try { return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH; install Debian's chromium or set CHROMIUM");
}

// Returns { browser, close }: close() ends the browser and removes its profile.
async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "wh-chromium-"));
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", `--user-data-dir=${userDataDir}`,
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
  if (process.getuid?.() === 0) args.push("--no-sandbox"); // chromium refuses root without it
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// A new tab dressed as the phone, its console errors and page errors collected in `errors`.
async function phonePage(browser, errors) {
  const page = await browser.newPage();
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(e.message));
  await page.emulate({ viewport: Phone, userAgent: PhoneAgent });
  return page;
}

module.exports = { Phone, PixelRatioCap, findChromium, launch, phonePage };
