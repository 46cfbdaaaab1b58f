#pragma once
// What the unit tests built for the browser's engine (WebAssembly under Node as CTest's emulator,
// tools/web-unit-tests.sh) cannot do. A test that needs one of these says so on its first line
// and is skipped there, with the reason in CTest's output; the desktop builds run it as ever.
//   TEST(Suite, Name) { WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS); ... }
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define WH_SKIP_ON_WEB(reason) GTEST_SKIP() << "not under WebAssembly: " << (reason)
#else
#define WH_SKIP_ON_WEB(reason) static_cast<void>(0)
#endif

// It starts the game (or itself) as another process; WebAssembly runs one. The browser build's
// replay of a desktop recording is checked by tools/web/replay-check.sh instead.
#define WH_WEB_NEEDS_PROCESS "starts another process"
// It opens an SDL window, a GL context or an audio device; Node has no page to hold them. The
// browser test plays the windowed game in chromium.
#define WH_WEB_NEEDS_WINDOW "opens a window, a GL context or an audio device, which Node has not"
// It reads the process's standard error back through its file descriptor; under Node the
// program's standard error is the console's and is not redirected.
#define WH_WEB_NEEDS_STDERR "reads standard error back through its descriptor, which Node does not redirect"
// It forks to drop root's rights, or sets a file-size limit; WebAssembly has neither.
#define WH_WEB_NEEDS_POSIX "forks or limits the process's file size, which WebAssembly cannot"
// It starts a thread; the browser build is built without them.
#define WH_WEB_NEEDS_THREADS "starts a thread; the browser build has none"
// It locks a file with flock, which WebAssembly has not; the browser build keeps one game per
// store with the page's Web Locks instead, which the browser test checks.
#define WH_WEB_NEEDS_FILE_LOCKS "locks a file with flock, which WebAssembly has not"
