#pragma once
// StopSignals: SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl-C, a closed terminal) end a run the
// way closing its window does. The handler only notes the signal; the loops see it between two
// frames and end the run there, so the frame finishes, every write it made is stored, and the
// report and the recording are written whole. Then main() gives the signal back to the process
// with its default action (ReRaise), so whoever sent it sees the game end by it (a shell's 128+N).
//
// The handler is good for one signal: a second one of any of them ends the game at once, for a
// run that is stuck. A signal ignored when the game started (nohup) stays ignored.
namespace Orv::Wardhopper::App {

class StopSignals {
public:
    // Installs the handlers; call before SDL starts, which then leaves them in place.
    static void Install();
    // The signal that asked the run to end, or 0.
    static int Caught();
    // When a signal was caught: restores its default action and raises it, which ends the process.
    // Returns only when none was.
    static void ReRaise();
    // The signal's name for the log ("SIGTERM").
    static const char* Name(int signal);
};

} // namespace Orv::Wardhopper::App
