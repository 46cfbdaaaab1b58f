#pragma once
// ReplayFile: the text format of a recorded session, its parser and its writers.
//
// One item a line, words separated by spaces; blank lines and lines starting with '#' are
// ignored. The head comes first:
//
//   wardhopper-replay 1          the format and its version (the first line)
//   seed N                       the run's random seed
//   screen W H                   the screen's size in pixels when the run began
//   setting VALUE KEY            a stored integer the run began with; KEY is the rest of the line
//                                (it may hold spaces). Keys not listed were absent.
//   setting-float VALUE KEY      a stored float, with nine significant digits (enough to give back
//                                the same float), or nan, inf or -inf
//   setting-string "TEXT" KEY    a stored text, in double quotes, written with the escapes below
//
// A KEY that would not survive as the rest of a line (empty, with a line break or another control
// character, with blanks at either end, or itself beginning with '"') is written in double quotes
// the same way. Escapes: \" \\ \n \r \t, and \xHH for any other byte below 0x20 and for 0x7f;
// other bytes (UTF-8 text) stand as they are.
//
// Then the frames, counted from 0. Every line begins with the frame it belongs to, and one
// "step" line ends each frame:
//
//   F screen W H                 the screen's size from frame F on (a window was resized)
//   F touch PHASE SOURCE DEVICE ID X Y
//                                a touch event, queued in this order before frame F polls input:
//                                PHASE begin|move|end|cancel, SOURCE injected|mouse|finger, DEVICE
//                                and ID name the finger, X Y in pixels from the bottom-left as the
//                                queue took them (or the word "invalid" instead of X Y for an
//                                event whose coordinates were unusable)
//   F cancel-all                 every touch cancelled (the app went to the background)
//   F key back                   a press of the Back key
//   F step DT                    frame F runs with a time step of DT seconds
//
// Numbers are plain decimals; a time step is written with nine significant digits, enough to
// give back the same float. Events after the last "step" line (a recording cut short) are
// ignored: no frame of theirs was run. Every line ends with a line break; a last line without one
// was cut short as it was written (the game was killed or crashed) and is left out with a
// warning, so the recording plays up to its last whole frame.
#include "input/InputEvent.h"
#include "storage/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Orv::Wardhopper::App {

struct ReplayEntry {
    enum class Kind : std::uint8_t { Screen, Input };
    Kind kind = Kind::Input;
    int width = 0; // Screen only
    int height = 0;
    Kiln::InputEvent event; // Input only
};

struct ReplayFrame {
    float dt = 0.0f; // seconds
    std::size_t firstEntry = 0; // its entries are entries[firstEntry, firstEntry + entryCount)
    std::size_t entryCount = 0;
};

struct ReplaySession {
    std::uint64_t seed = 0;
    int width = 0;
    int height = 0;
    std::vector<Kiln::StoredSetting> settings; // in file order
    std::vector<ReplayEntry> entries;
    std::vector<ReplayFrame> frames;
};

struct ReplayParseResult {
    ReplaySession session;
    std::string error; // "FILE:LINE: what is wrong", one line; empty when the file is good
    std::string warning; // "FILE:LINE: ..." for a file that plays with something left out
    bool Ok() const { return error.empty(); }
};

inline constexpr std::string_view ReplayHeader = "wardhopper-replay 1";

// The most a replay file may hold: some fifteen hours of autoplay, or six of a player's drags
// without a pause (a drag writes a line each frame). Past it the file is not read.
inline constexpr std::size_t MaxReplayBytes = std::size_t { 128 } * 1024 * 1024;

// `file` names the source in messages; text the file holds is quoted escaped (Kiln::PrintableText).
ReplayParseResult ParseReplay(std::string_view text, const std::string& file);
// Reads and parses the file; a file that cannot be read, a directory, or one larger than
// MaxReplayBytes gives an error naming it.
ReplayParseResult LoadReplay(const std::string& path);

// Writers, one line each; they allocate nothing. The caller checks the stream for errors.
void WriteReplayHead(
    std::FILE* out, std::uint64_t seed, int width, int height, const std::vector<Kiln::StoredSetting>& settings);
void WriteReplayScreen(std::FILE* out, std::int64_t frame, int width, int height);
void WriteReplayEvent(std::FILE* out, std::int64_t frame, const Kiln::InputEvent& event);
void WriteReplayStep(std::FILE* out, std::int64_t frame, float dt);

} // namespace Orv::Wardhopper::App
