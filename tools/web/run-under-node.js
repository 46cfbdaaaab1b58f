#!/usr/bin/env node
// Runs the browser build's own game (build/web/app/index.js, the page's script, with its preloaded
// city and fonts) under Node, headless, with the game's command line:
//   node run-under-node.js BUILD_DIR [--in HOST_FILE=GAME_PATH]... [--out GAME_PATH=HOST_FILE]... -- GAME ARGS
// Files named with --in are copied into the page's file system before main runs, and those named
// with --out are copied back out once it has returned; the game's exit status is this one's.
// The page's shell is not loaded: there is no store on IndexedDB, no canvas, no lock.
"use strict";
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const argv = process.argv.slice(2);
const dash = argv.indexOf("--");
if (argv.length < 1 || dash < 0) {
  console.error("usage: run-under-node.js BUILD_DIR [--in HOST=GAME]... [--out GAME=HOST]... -- GAME ARGS");
  process.exit(2);
}
const buildDir = path.resolve(argv[0]);
const ins = [], outs = [];
for (let i = 1; i < dash; i += 2) {
  const [what, pair] = [argv[i], argv[i + 1] || ""];
  const at = pair.indexOf("=");
  if ((what !== "--in" && what !== "--out") || at <= 0) { console.error(`run-under-node.js: bad ${what} ${pair}`); process.exit(2); }
  (what === "--in" ? ins : outs).push([pair.slice(0, at), pair.slice(at + 1)]);
}
const gameArgs = argv.slice(dash + 1);

function folderOf(FS, file) {
  const dir = path.posix.dirname(file);
  let sofar = "";
  for (const part of dir.split("/").filter(Boolean)) {
    sofar += "/" + part;
    try { FS.mkdir(sofar); } catch (e) { /* there already */ }
  }
}

let status = null;
const Module = {
  arguments: gameArgs,
  thisProgram: "wardhopper",
  // The .wasm and the preloaded .data are found beside the script, wherever Node was started.
  locateFile: (file) => path.join(buildDir, "app", file),
  print: (text) => process.stdout.write(text + "\n"),
  printErr: (text) => process.stderr.write(text + "\n"),
  preRun: [() => {
    for (const [host, game] of ins) {
      folderOf(Module.FS, game);
      Module.FS.writeFile(game, fs.readFileSync(host));
    }
  }],
  onExit: (code) => { status = code; },
  postRun: [() => {
    for (const [game, host] of outs) {
      try { fs.writeFileSync(host, Module.FS.readFile(game)); } catch (e) { /* the game wrote none */ }
    }
    // main's status: Emscripten sets it as Node's exit code itself (the runtime stays alive).
    if (status !== null) process.exitCode = status;
  }],
  onAbort: (what) => { console.error("run-under-node.js: the game aborted: " + what); process.exitCode = 1; },
};
globalThis.Module = Module;
// The page's script expects to be a file of its own, next to its .wasm and .data.
globalThis.require = require;
globalThis.__dirname = path.join(buildDir, "app");
globalThis.__filename = path.join(buildDir, "app", "index.js");
const script = fs.readFileSync(globalThis.__filename, "utf8");
vm.runInThisContext(script, { filename: globalThis.__filename });
