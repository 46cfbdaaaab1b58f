// The replay format read back: what the recorder writes parses to the same session, and each
// kind of broken file is refused with its line and what is wrong there.
#include "session/ReplayFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

const std::string Head = "wardhopper-replay 1\nseed 42\nscreen 540 960\n";

// The writers print to a FILE* while the parser takes a string: this bridges the two by handing
// the callback an unnamed temporary file and reading all its bytes back.
std::string Written(const std::function<void(std::FILE*)>& write)
{
    std::FILE* file = std::tmpfile();
    write(file);
    // Writing leaves the position at the end, where fread would find nothing; C also asks for a
    // reposition between writing and reading one stream.
    std::rewind(file);
    std::string text;
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Events are written before the step that bears their frame's number, and that step closes the
// frame. So frame 0 has no entries, frame 1 a touch and a screen change, and frame 2 three events.
TEST(ReplayFile, WhatIsWrittenReadsBackTheSame)
{
    Kiln::InputEvent begin;
    begin.kind = Kiln::InputEvent::Kind::Begin;
    begin.source = Kiln::InputEvent::Source::Finger;
    begin.device = -3;
    begin.id = 7;
    // Neither number is exact in binary, so the exact comparisons below hold only if enough digits
    // are written.
    begin.position = { 0.1f, 959.987f };
    Kiln::InputEvent broken = begin;
    broken.kind = Kiln::InputEvent::Kind::End;
    broken.valid = false;
    broken.position = { 0.0f, 0.0f };
    Kiln::InputEvent cancel;
    cancel.kind = Kiln::InputEvent::Kind::CancelAll;
    Kiln::InputEvent back;
    back.kind = Kiln::InputEvent::Kind::KeyPress;
    const float oddStep = 0.0123456789f;

    const std::string text = Written([&](std::FILE* out) {
        // The seed is 2^64 - 1, the largest 64-bit value, which a signed or floating-point reading
        // would spoil. The first key has a space in it and the second value a minus sign.
        WriteReplayHead(out, 18446744073709551615ull, 540, 960, { { "DataValue MoneyDataKey", 250 }, { "Level", -1 } });
        WriteReplayStep(out, 0, 1.0f / 60.0f);
        WriteReplayEvent(out, 1, begin);
        WriteReplayScreen(out, 1, 720, 1280);
        WriteReplayStep(out, 1, oddStep);
        WriteReplayEvent(out, 2, broken);
        WriteReplayEvent(out, 2, cancel);
        WriteReplayEvent(out, 2, back);
        WriteReplayStep(out, 2, 0.1f);
    });
    const ReplayParseResult parsed = ParseReplay(text, "r.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error << "\n" << text;
    const ReplaySession& s = parsed.session;
    EXPECT_EQ(s.seed, 18446744073709551615ull);
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 960);
    ASSERT_EQ(s.settings.size(), 2u);
    EXPECT_EQ(s.settings[0], (Kiln::StoredSetting { "DataValue MoneyDataKey", 250 }));
    EXPECT_EQ(s.settings[1], (Kiln::StoredSetting { "Level", -1 }));

    ASSERT_EQ(s.frames.size(), 3u);
    // Time steps come back as the very same floats.
    EXPECT_EQ(s.frames[0].dt, 1.0f / 60.0f);
    EXPECT_EQ(s.frames[1].dt, oddStep);
    EXPECT_EQ(s.frames[2].dt, 0.1f);
    EXPECT_EQ(s.frames[0].entryCount, 0u);
    ASSERT_EQ(s.frames[1].entryCount, 2u);
    ASSERT_EQ(s.frames[2].entryCount, 3u);

    // Entries of all frames share one list; a frame holds the index of its first entry and a
    // count, so the screen change after this touch is at firstEntry + 1.
    const Kiln::InputEvent& b = s.entries[s.frames[1].firstEntry].event;
    EXPECT_EQ(b.kind, Kiln::InputEvent::Kind::Begin);
    EXPECT_EQ(b.source, Kiln::InputEvent::Source::Finger);
    EXPECT_EQ(b.device, -3);
    EXPECT_EQ(b.id, 7);
    EXPECT_EQ(b.position.x, 0.1f);
    EXPECT_EQ(b.position.y, 959.987f);
    EXPECT_TRUE(b.valid);
    const ReplayEntry& screen = s.entries[s.frames[1].firstEntry + 1];
    EXPECT_EQ(screen.kind, ReplayEntry::Kind::Screen);
    EXPECT_EQ(screen.width, 720);
    EXPECT_EQ(screen.height, 1280);
    const std::size_t third = s.frames[2].firstEntry;
    EXPECT_EQ(s.entries[third].event.kind, Kiln::InputEvent::Kind::End);
    EXPECT_FALSE(s.entries[third].event.valid);
    EXPECT_EQ(s.entries[third + 1].event.kind, Kiln::InputEvent::Kind::CancelAll);
    EXPECT_EQ(s.entries[third + 2].event.kind, Kiln::InputEvent::Kind::KeyPress);
    EXPECT_EQ(s.entries[third + 2].event.key, Kiln::Key::Back);
}

// Every kind a store holds, and keys and texts no line could hold as they are, come back the
// same; a key that is plain text stays readable as the rest of its line.
TEST(ReplayFile, StoredFloatsTextsAndAwkwardKeysReadBackTheSame)
{
    using namespace std::string_literals;
    // The s suffix makes a value a std::string and not a bare char pointer. The name mixes
    // characters that need an escape with three bytes of UTF-8 that do not. The later keys could
    // be lost or misread as plain text: an empty one, outer spaces, a line break, a leading quote,
    // a tab.
    const std::vector<Kiln::StoredSetting> settings { { "Plain key with spaces", 3 }, { "Volume", 0.1f },
        { "Tiny", -1.17549435e-38f }, { "Huge", std::numeric_limits<float>::infinity() },
        { "Name", "Ann \"the\" \\ Quick\n\t\x01 \xe5\x8c\xbb"s }, { "Empty", ""s }, { "", 1 }, { " padded ", 2 },
        { "two\nlines", 4 }, { "\"quoted\"", 5 }, { "tab\tinside", 6 } };
    const std::string text = Written([&](std::FILE* out) {
        WriteReplayHead(out, 1, 540, 960, settings);
        // A replay without a step is refused for having no frames, so one is written.
        WriteReplayStep(out, 0, 0.1f);
    });
    EXPECT_NE(text.find("\nsetting 3 Plain key with spaces\n"), std::string::npos) << text;
    // Nine significant digits are enough to get any finite float back exactly, hence 0.100000001
    // for 0.1f.
    EXPECT_NE(text.find("\nsetting-float 0.100000001 Volume\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nsetting-float inf Huge\n"), std::string::npos) << text;
    // In the file the quotes, backslash, line break, tab and byte 1 are escaped, while the UTF-8
    // bytes stand as they are.
    EXPECT_NE(
        text.find("\nsetting-string \"Ann \\\"the\\\" \\\\ Quick\\n\\t\\x01 \xe5\x8c\xbb\" Name\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nsetting 4 \"two\\nlines\"\n"), std::string::npos) << text;
    const ReplayParseResult parsed = ParseReplay(text, "r.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error << "\n" << text;
    EXPECT_EQ(parsed.session.settings, settings);

    // A float that is not a number reads back as one.
    const ReplayParseResult nan
        = ParseReplay("wardhopper-replay 1\nseed 1\nscreen 1 1\nsetting-float nan Level\n0 step 0.1\n", "n.txt");
    // NaN is unequal even to itself, so it could not be in the list compared above.
    ASSERT_TRUE(nan.Ok()) << nan.error;
    ASSERT_EQ(nan.session.settings.size(), 1u);
    EXPECT_TRUE(std::isnan(std::get<float>(nan.session.settings[0].value)));
}

TEST(ReplayFile, CommentsBlankLinesAndACutShortEndAreFine)
{
    // The first line ends in CR LF and the others in LF alone, so both endings are accepted within
    // one file.
    const ReplayParseResult parsed = ParseReplay("wardhopper-replay 1\r\n# made by hand\n\nseed 1\nscreen 10 20\n"
                                                 "  # indented comment\n0 step 0.5\n1 touch begin injected 0 0 1 2\n",
        "r.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // The touch of frame 1 never ran: no step followed it.
    EXPECT_EQ(parsed.session.frames.size(), 1u);
    EXPECT_TRUE(parsed.session.entries.empty());
}

// A recording stopped while a line was being written: whatever the cut line says (here a step
// that would parse, with the wrong time), only the frames before it are played, with a warning.
TEST(ReplayFile, ACutLastLineIsLeftOutWithAWarning)
{
    const std::string frames = Head + "0 step 0.0166666675\n1 touch begin injected 0 0 1 2\n1 step 0.0166666675\n";
    // What marks a line as cut is the missing line break. Written whole, the last of these would
    // be refused as a setting after the first frame.
    for (const std::string cut : { "2 step 0.01", "2 touch beg", "2", "setting 3 Mo" }) {
        const ReplayParseResult parsed = ParseReplay(frames + cut, "cut.txt");
        ASSERT_TRUE(parsed.Ok()) << cut << ": " << parsed.error;
        EXPECT_EQ(parsed.session.frames.size(), 2u) << cut;
        EXPECT_EQ(parsed.session.entries.size(), 1u) << cut;
        EXPECT_EQ(parsed.warning.rfind("cut.txt:7: the last line is cut short", 0), 0u) << parsed.warning;
        EXPECT_NE(parsed.warning.find("2 whole frames"), std::string::npos) << parsed.warning;
    }
    EXPECT_EQ(ParseReplay(frames, "whole.txt").warning, "");
    // Nothing whole before the cut: still refused, for what is missing.
    const ReplayParseResult headOnly = ParseReplay(Head + "0 st", "cut.txt");
    // The cut line is dropped here as well, but no frame is left to play, so this is an error and
    // not a warning.
    EXPECT_FALSE(headOnly.Ok());
    EXPECT_NE(headOnly.error.find("no frames"), std::string::npos) << headOnly.error;
}

// What is not a recording is refused before it is read whole: a folder by name, an endless or
// huge file at the limit.
TEST(ReplayFile, AFolderAndAnEndlessFileAreRefusedByName)
{
    const std::string folder = ::testing::TempDir();
    const ReplayParseResult directory = LoadReplay(folder);
    EXPECT_EQ(directory.error, folder + ": this is a directory; --replay needs a recording's file");
    // /dev/zero never comes to an end, so the reading itself has to stop at the limit.
    const ReplayParseResult endless = LoadReplay("/dev/zero");
    EXPECT_EQ(endless.error, "/dev/zero: the file is larger than a replay may be (at most 128 MiB); is it a recording?");
}

struct Malformed {
    const char* what;
    std::string text;
    int line;
    const char* says;
};

// Empty, as it only carries the parameter type; TEST_P and the table below find each other through
// its name.
class MalformedReplay : public ::testing::TestWithParam<Malformed> { };

TEST_P(MalformedReplay, NamesTheLineAndWhatIsWrong)
{
    const Malformed& c = GetParam();
    const ReplayParseResult parsed = ParseReplay(c.text, "bad.txt");
    ASSERT_FALSE(parsed.Ok()) << c.what;
    const std::string prefix = "bad.txt:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(parsed.error.rfind(prefix, 0), 0u) << c.what << ": " << parsed.error;
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.what << ": " << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // fail the comparison.
    for (const char ch : parsed.error)
        EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << c.what << ": a control byte in " << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(ReplayFile, MalformedReplay,
    ::testing::Values(Malformed { "empty", "", 1, "empty" },
        Malformed { "not a replay", "{ \"seed\": 1 }\n", 1, "not a replay file" },
        Malformed { "another version", "wardhopper-replay 2\n", 1, "version '2'" },
        Malformed { "no seed", "wardhopper-replay 1\nscreen 1 1\n0 step 0.1\n", 3, "before the 'seed' line" },
        Malformed { "bad seed", "wardhopper-replay 1\nseed -4\n", 2, "'seed' needs one whole number" },
        Malformed { "seed twice", Head + "seed 3\n", 4, "second 'seed'" },
        Malformed { "screen too big", "wardhopper-replay 1\nseed 1\nscreen 540 99999\n", 3, "each 1 to 32768" },
        Malformed { "setting without key", Head + "setting 5\n", 4, "'setting' needs" },
        Malformed { "setting not a number", Head + "setting lots Money\n", 4, "'setting' needs" },
        Malformed { "setting twice", Head + "setting 1 Level\nsetting 2 Level\n", 5, "given twice" },
        Malformed { "float not a number", Head + "setting-float lots Volume\n", 4, "'setting-float' needs" },
        Malformed { "text not quoted", Head + "setting-string Ann Name\n", 4, "'setting-string' needs" },
        Malformed { "text not closed", Head + "setting-string \"Ann Name\n", 4, "'setting-string' needs" },
        Malformed { "text bad escape", Head + "setting-string \"A\\q\" Name\n", 4, "'setting-string' needs" },
        Malformed { "text without key", Head + "setting-string \"Ann\"\n", 4, "needs a key" },
        Malformed { "quoted key not closed", Head + "setting 1 \"Level\n", 4, "quoted key" },
        Malformed { "kinds share a key", Head + "setting 1 Level\nsetting-float 2 Level\n", 5, "given twice" },
        Malformed { "head after frames", Head + "0 step 0.1\nsetting 1 Level\n", 5, "belongs in the head" },
        Malformed { "unknown word", Head + "jump 3\n", 4, "unknown line 'jump'" },
        Malformed { "terminal controls", Head + "\x1b[2J\x1b]0;owned\x07 3\n", 4, "unknown line '\\x1B[2J\\x1B]0;owned\\x07'" },
        Malformed { "controls in a key", Head + "setting 1 \"\\x1b[31m\"\nsetting 2 \"\\x1b[31m\"\n", 5, "'\\x1B[31m' is given twice" },
        Malformed { "frame skipped", Head + "0 step 0.1\n2 step 0.1\n", 5, "frame 2 is out of order" },
        Malformed { "frame number not whole", Head + "0x1 step 0.1\n", 4, "whole number" },
        Malformed { "frame says nothing", Head + "0\n", 4, "says nothing" },
        Malformed { "negative step", Head + "0 step -0.1\n", 4, "'step' needs" },
        Malformed { "huge step", Head + "0 step 5\n", 4, "from 0 to 1" },
        Malformed { "step not finite", Head + "0 step nan\n", 4, "'step' needs" },
        Malformed { "touch phase", Head + "0 touch press injected 0 0 1 1\n", 4, "unknown touch phase 'press'" },
        Malformed { "touch source", Head + "0 touch begin pen 0 0 1 1\n", 4, "unknown touch source 'pen'" },
        Malformed { "touch short", Head + "0 touch begin injected 0 0 1\n", 4, "'touch' needs" },
        Malformed { "touch id", Head + "0 touch begin injected 0 x 1 1\n", 4, "DEVICE and ID" },
        Malformed { "touch off screen", Head + "0 touch move mouse 0 0 -5 1\n", 4, "X and Y" },
        Malformed { "touch not finite", Head + "0 touch move mouse 0 0 inf 1\n", 4, "X and Y" },
        Malformed { "unknown key", Head + "0 key space\n", 4, "'key' needs" },
        Malformed { "cancel with words", Head + "0 cancel-all now\n", 4, "takes nothing" },
        Malformed { "unknown event", Head + "0 shake 3\n", 4, "unknown event 'shake'" },
        Malformed { "no frames", Head, 3, "no frames" }));

} // namespace
} // namespace Orv::Wardhopper::App
