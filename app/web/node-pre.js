// Under Node (the unit tests, a replay checked against the desktop's report) Emscripten 3.1.6's
// loader sees Node's fetch and tries to fetch the .wasm by its file path, which fails; without
// fetch it reads the file from disk. The browser is not touched.
if (typeof process === "object" && process.versions && process.versions.node) {
  // eslint-disable-next-line no-var, no-unused-vars
  var fetch = undefined;
}
