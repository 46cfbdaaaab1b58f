#!/usr/bin/env node
// Plays the browser build in Debian's chromium (SwiftShader's WebGL 2) on an emulated 390x844
// touch phone at pixel ratio 3, through puppeteer-core, and fails on the first thing that is wrong:
//   the page loads with no console error and draws at the capped pixel ratio; a tap on the
//   "TAP TO PLAY" button where the game says it is starts play; a touch drag towards the first
//   patient walks the paramedic (the pixels where it stood change) and picks it up (the game's
//   stack holds it); a second tab on the same store is refused with a message; the built-in
//   player earns money and finishes the tutorial, and after a reload the game holds the same
//   money and tutorial state, read from the game (app/web/WebStatus.cpp), and the same store bytes;
//   a GL context lost and given back is said on the page and the game starts again with its
//   progress; a missing or broken city file is refused on the page, and loses nothing; a store on
//   IndexedDB that is not the game's is moved aside (kept there), said on the page once, and a new
//   game starts.
//   node browser-test.js URL [--screenshot FILE]
// Chromium is found as $CHROMIUM, else on PATH (chromium, chromium-browser): chromium.js.
"use strict";
const { Phone, PixelRatioCap, launch, phonePage } = require("./chromium");

const url = process.argv[2];
const shotAt = process.argv.indexOf("--screenshot");
const screenshot = shotAt > 0 ? process.argv[shotAt + 1] : null;
if (!url) { console.error("usage: browser-test.js URL [--screenshot FILE]"); process.exit(2); }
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
  const page = await phonePage(browser, errors);
  await page.goto(url + (query || ""));
  return page;
}
async function waitRunning(page) {
  await page.waitForFunction(() => window.whRunning || window.whFailed, { timeout: 60000 });
  return page.evaluate(() => window.whFailed || null);
}
// What the game holds (app/web/WebStatus.cpp), with its screen points in CSS pixels.
async function status(page) {
  const s = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._wh_status())));
  if (!s.city) return s;
  const css = await page.evaluate(() => { const c = document.getElementById("canvas"); return [c.clientWidth, c.clientHeight]; });
  const scale = (p) => (p ? [p[0] * css[0] / s.screen[0], p[1] * css[1] / s.screen[1]] : null);
  s.paramedic = scale(s.paramedic);
  s.tapToPlay = scale(s.tapToPlay);
  s.patients = s.patients.map(scale);
  return s;
}
async function waitStatus(page, what, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await status(page);
    if (what(s) || Date.now() > end) return s;
    await sleep(250);
  }
}
const box = (p, w, h) => [Math.round(p[0] - w / 2), Math.round(p[1] - h / 2), w, h];

async function storeBytes(page) {
  return page.evaluate(() => {
    try { return Array.from(FS.readFile("/store/settings.db")).join(","); } catch (e) { return ""; }
  });
}

(async () => {
  const chromium = await launch();
  const browser = chromium.browser;
  try {
    const errors = [];
    const page = await open(browser, errors);
    check((await waitRunning(page)) === null, "the game starts (WebGL 2, store opened)");
    await sleep(2500);
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    check(size[0] === Phone.width * PixelRatioCap && size[1] === Phone.height * PixelRatioCap,
      `the canvas draws at the capped pixel ratio (${size.join("x")})`);

    const ready = await waitStatus(page, (st) => st.city && st.tapToPlay, 20000);
    check(ready.city && ready.tapToPlay !== null, `the game shows TAP TO PLAY (at ${ready.tapToPlay && ready.tapToPlay.map(Math.round)})`);
    const tap = ready.tapToPlay || [195, 660];
    // The button covers the screen (its words are drawn low on it); a tap where the game says.
    await page.touchscreen.tap(tap[0], tap[1]);
    const playing = await waitStatus(page, (st) => st.tapToPlay === null && st.paramedic && st.patients.length > 0, 15000);
    check(playing.tapToPlay === null, "a tap on TAP TO PLAY starts play (the game offers the button no more)");
    check(playing.patients.length > 0 && playing.stacked === 0, "a patient lies on screen and nobody is carried yet");

    // The joystick: a finger down below the paramedic and dragged the way to the nearest patient.
    const medicAt = playing.paramedic || [195, 460];
    const patient = (playing.patients.length ? playing.patients : [[195, 300]])
      .reduce((a, b) => (Math.hypot(a[0] - medicAt[0], a[1] - medicAt[1]) <= Math.hypot(b[0] - medicAt[0], b[1] - medicAt[1]) ? a : b));
    const way = [patient[0] - medicAt[0], patient[1] - medicAt[1]];
    const length = Math.hypot(way[0], way[1]) || 1;
    const medic = await pixels(page, ...box(medicAt, 40, 60));
    const finger = [195, 600];
    await page.touchscreen.touchStart(finger[0], finger[1]);
    for (let i = 1; i <= 10; i++) {
      await page.touchscreen.touchMove(finger[0] + 6 * i * way[0] / length, finger[1] + 6 * i * way[1] / length);
      await sleep(30);
    }
    const walked = await waitStatus(page, (st) => st.stacked > 0, 8000);
    await page.touchscreen.touchEnd();
    check(changedShare(medic, await pixels(page, ...box(medicAt, 40, 60))) > 0.2, "a touch drag moves the paramedic (the pixels where it stood change)");
    const carried = walked.stacked > 0 ? walked : await waitStatus(page, (st) => st.stacked > 0, 6000);
    if (screenshot) await page.screenshot({ path: screenshot });
    check(carried.stacked === 1, `the paramedic picks the patient up (the game's stack holds ${carried.stacked})`);

    // The second tab while the first plays: refused, with a message.
    const secondErrors = [];
    const second = await open(browser, secondErrors);
    const refusal = await waitRunning(second);
    check(refusal !== null && /another tab/.test(refusal), "a second tab on the same store is refused");
    await second.close();

    // The built-in player plays on the same store until it has money and the tutorial is done;
    // then what the game stored must come back after a reload.
    await page.goto(url + "?args=" + encodeURIComponent("--autoplay --seed 5"));
    check((await waitRunning(page)) === null, "the page starts again on the same store, the built-in player playing");
    const earned = await waitStatus(page, (st) => st.city && st.money > 0 && st.tutorialStored === 1, 240000);
    check(earned.money > 0 && earned.tutorialStored === 1,
      `the built-in player earns money and finishes the tutorial (money ${earned.money}, tutorial stored ${earned.tutorialStored})`);
    // Money moves while it plays: hide the tab (the game pauses and stores), then read.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await sleep(1000);
    const syncsBefore = await page.evaluate(() => window.whSyncs || 0);
    await page.waitForFunction((n) => (window.whSyncs || 0) > n, { timeout: 20000 }, syncsBefore).catch(() => {});
    const kept = await status(page);
    const before = await storeBytes(page);
    check(before.length > 0, "the store is on the page's file system");
    await page.goto(url);
    check((await waitRunning(page)) === null, "the reloaded page starts");
    const back = await waitStatus(page, (st) => st.city, 20000);
    check(back.money === kept.money, `after a reload the game holds the money it had (${kept.money}, now ${back.money})`);
    check(back.tutorialStored === 1 && back.tutorialDone, "after a reload the tutorial is stored done and is not played again");
    const after = await storeBytes(page);
    check(after === before, "after a reload the store holds the same bytes (money, tutorial, upgrades)");
    check(errors.length === 0, `no console errors${errors.length ? ": " + errors.join(" | ") : ""}`);

    // Bad input. The GL context lost and given back: a message, the store kept, a fresh start.
    await page.evaluate(() => {
      window.whTestLose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      window.whTestLose.loseContext();
    });
    await sleep(1500);
    const lostSays = await page.evaluate(() => document.getElementById("message").textContent);
    check(/graphics were lost/.test(lostSays) && !(await page.evaluate(() => window.whFailed)),
      "a lost GL context is said on the page and nothing fails");
    await Promise.all([page.waitForNavigation({ timeout: 30000 }), page.evaluate(() => window.whTestLose.restoreContext())]);
    check((await waitRunning(page)) === null, "once the context is back the page starts again");
    const restored = await waitStatus(page, (st) => st.city, 20000);
    check(restored.money === kept.money && restored.tutorialDone, `and the game holds the same progress (money ${restored.money})`);

    // A city file missing, or one that is not a city: a clear message, the store untouched.
    for (const [what, city] of [["missing", "/assets/no-such-city.json"], ["broken", "/assets/fonts/DejaVuSans.ttf"]]) {
      await page.goto(url + "?args=" + encodeURIComponent("--city " + city));
      // The city is read in the game's first frames, after the page has started it.
      await page.waitForFunction(() => window.whFailed, { timeout: 30000 }).catch(() => {});
      const said = await page.evaluate(() => window.whFailed || null);
      check(said !== null && /could not start/.test(said) && said.includes(city) && /progress is kept/.test(said),
        `a ${what} city file is refused on the page, naming it (${said})`);
    }
    await page.goto(url);
    check((await waitRunning(page)) === null, "the next start with the shipped city plays");
    const untouched = await waitStatus(page, (st) => st.city, 20000);
    check(untouched.money === kept.money && untouched.tutorialDone, `and the refused starts lost nothing (money ${untouched.money})`);

    // A store on IndexedDB that is not ours: bytes that are no database, put where the store's
    // file is and copied out to IndexedDB before the game opens it (the page's own start, with
    // one step in front). The game moves it aside and starts afresh; the page says so once, and
    // the moved file is still there, byte for byte, after a reload.
    const garbage = Array.from({ length: 3000 }, (_, i) => (i * 73 + 11) & 255);
    await page.close();
    const badErrors = [];
    const bad = await phonePage(browser, badErrors);
    const { identifier } = await bad.evaluateOnNewDocument((bytes) => {
      let module;
      Object.defineProperty(window, "Module", { configurable: true, get: () => module, set: (m) => {
        if (m && m.onRuntimeInitialized && !m.whTestGarbage) {
          const start = m.onRuntimeInitialized;
          m.whTestGarbage = true;
          m.onRuntimeInitialized = () => {
            FS.writeFile("/store/settings.db", new Uint8Array(bytes));
            FS.syncfs(false, () => start());
          };
        }
        module = m;
      } });
    }, garbage);
    await bad.goto(url);
    check((await waitRunning(bad)) === null, "a store that is not ours: the game starts all the same");
    const aside = await bad.evaluate(() => window.whStoreMovedAside || null);
    const notice = await bad.evaluate(() => {
      const m = document.getElementById("message");
      return m.style.display === "block" ? m.textContent : "";
    });
    check(aside !== null && /\/store\/settings\.db\.broken-/.test(aside) && /could not be read/.test(notice)
      && notice.includes(aside.replace(/^.*\//, "")), `and the page says it was kept aside and a new game started (${notice})`);
    const fresh = await waitStatus(bad, (st) => st.city, 20000);
    check(fresh.city && fresh.money === 0 && fresh.tutorialStored === 0, "and the new game starts from nothing");
    await bad.evaluate(() => new Promise((done) => Module.whSyncStore(done)));
    await bad.removeScriptToEvaluateOnNewDocument(identifier);
    await bad.goto(url);
    check((await waitRunning(bad)) === null, "the page after that starts on the new store");
    const keptAside = await bad.evaluate((name) => {
      try { return Array.from(FS.readFile(name)); } catch (e) { return null; }
    }, aside || "/store/none");
    check(keptAside !== null && keptAside.join(",") === garbage.join(","),
      "the moved-aside file is still on IndexedDB, byte for byte");
    check(await bad.evaluate(() => !window.whStoreMovedAside && document.getElementById("message").style.display !== "block"),
      "and the message is not said again");
    check(badErrors.length === 0, `no console errors there${badErrors.length ? ": " + badErrors.join(" | ") : ""}`);
  } finally {
    await chromium.close();
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
