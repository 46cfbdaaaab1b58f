#!/usr/bin/env node
// The browser build's figures in Debian's headless chromium on the emulated 390x844 phone at pixel
// ratio 3 (the page draws at 2: 780x1688), printed one a line; a benchmark, not a test:
//   time from the page's navigation to the game offering "TAP TO PLAY" (the game's own status,
//   app/web/WebStatus.cpp), on a cold load (empty cache, no store) and warm ones;
//   frames per second and main-thread milliseconds per frame while the built-in player plays
//   (--autoplay --seed N), after a warm-up: the renderer's main-thread task time (the DevTools
//   protocol's TaskDuration) and, beside it, the CPU of every chromium process (its GPU process,
//   which draws with SwiftShader, included) over the frames the page was given.
//   node web-bench.js URL [--seconds N] [--warmup N] [--seed N] [--loads N]
// tools/web-bench.sh serves the build, runs this and the native game beside it.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const { launch, phonePage } = require("./chromium");

const url = process.argv[2];
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const seconds = option("--seconds", 20);
const warmup = option("--warmup", 5);
const seed = option("--seed", 1);
const loads = option("--loads", 3);
if (!url || !(seconds > 0) || !(warmup >= 0) || !(loads >= 1)) {
  console.error("usage: web-bench.js URL [--seconds N] [--warmup N] [--seed N] [--loads N]");
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const ticks = Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim()) || 100;

// Installed before the page's own script: counts the animation frames the page is given, and
// notes when the game first offers TAP TO PLAY (ms from the navigation's start), and times the
// page's own animation-frame callbacks, in which the game's frames run.
function watch() {
  window.whBenchFrames = 0;
  // The time spent in animation-frame callbacks (the game's frames run in them).
  window.whBenchInFrames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const began = performance.now();
    try { callback(time); } finally { window.whBenchInFrames += performance.now() - began; }
  });
  const tick = () => {
    window.whBenchFrames++;
    if (window.whTapToPlayAt === undefined && window.whRunning && window.Module && Module._wh_status) {
      const s = JSON.parse(Module.UTF8ToString(Module._wh_status()));
      if (s.tapToPlay) window.whTapToPlayAt = performance.now();
    }
    request(tick);
  };
  request(tick);
}

// user + system CPU seconds of a process and everything it started (Linux's /proc).
function treeCpu(root) {
  const children = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, "utf8"); } catch (e) { continue; }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const parent = Number(fields[1]);
    cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ticks);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  let total = 0;
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    total += cpu.get(pid) || 0;
    todo.push(...(children.get(pid) || []));
  }
  return total;
}

async function taskSeconds(page) {
  const m = await page.metrics();
  return m.TaskDuration;
}

(async () => {
  const chromium = await launch();
  const browser = chromium.browser;
  try {
    const errors = [];
    const page = await phonePage(browser, errors);
    await page.evaluateOnNewDocument(watch);

    // Loads: the first with nothing cached and no store, then again.
    const tapTimes = [];
    for (let n = 0; n < loads; n++) {
      await page.goto(url);
      await page.waitForFunction(() => window.whTapToPlayAt !== undefined || window.whFailed, { timeout: 120000, polling: 50 });
      const [at, failed] = await page.evaluate(() => [window.whTapToPlayAt, window.whFailed]);
      if (failed) throw new Error(`the page failed: ${failed}`);
      tapTimes.push(at);
    }
    const warm = tapTimes.slice(1).sort((a, b) => a - b);
    console.log(`web: page load to TAP TO PLAY, cold: ${tapTimes[0].toFixed(0)} ms`
      + (warm.length ? `; warm, median of ${warm.length}: ${warm[Math.floor(warm.length / 2)].toFixed(0)} ms` : ""));

    await page.goto(url + "?args=" + encodeURIComponent(`--autoplay --seed ${seed}`));
    await page.waitForFunction(() => window.whRunning || window.whFailed, { timeout: 120000 });
    const failed = await page.evaluate(() => window.whFailed);
    if (failed) throw new Error(`the page failed: ${failed}`);
    await sleep(warmup * 1000);
    const size = await page.evaluate(() => { const c = document.getElementById("canvas"); return `${c.width}x${c.height}`; });
    const pid = browser.process().pid;
    const start = { frames: await page.evaluate(() => window.whBenchFrames),
      inFrames: await page.evaluate(() => window.whBenchInFrames), task: await taskSeconds(page),
      cpu: treeCpu(pid), wall: Date.now() };
    await sleep(seconds * 1000);
    const end = { frames: await page.evaluate(() => window.whBenchFrames),
      inFrames: await page.evaluate(() => window.whBenchInFrames), task: await taskSeconds(page),
      cpu: treeCpu(pid), wall: Date.now() };
    const frames = end.frames - start.frames;
    const wall = (end.wall - start.wall) / 1000;
    if (frames <= 0) throw new Error("the page was given no frames");
    console.log(`web: frames per second, ${size}, full city, autoplay (seed ${seed}): ${(frames / wall).toFixed(1)} `
      + `(${frames} frames in ${wall.toFixed(1)} s, after ${warmup} s of warm-up)`);
    console.log(`web: main-thread ms per frame (the page's tasks, the game's frame with them): `
      + `${((end.task - start.task) * 1000 / frames).toFixed(1)} ms`);
    console.log(`web: ms per frame in the game's frame callbacks (main thread): `
      + `${((end.inFrames - start.inFrames) / frames).toFixed(1)} ms`);
    console.log(`web: CPU per frame of all chromium's processes (user + sys; drawing with SwiftShader included): `
      + `${((end.cpu - start.cpu) * 1000 / frames).toFixed(1)} ms`);
    const played = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._wh_status())));
    console.log(`web: the built-in player played on: money ${played.money}, tutorial stored ${played.tutorialStored}, carrying ${played.stacked}`);
    if (errors.length) console.log(`web: console errors: ${errors.join(" | ")}`);
  } finally {
    await chromium.close();
  }
})().catch((e) => { console.error(`web-bench: ${e.message || e}`); process.exit(1); });
