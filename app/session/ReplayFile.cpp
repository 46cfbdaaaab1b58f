/*
 * Reads a replay's text into a ReplaySession and writes the same line forms back out. LoadReplay
 * fetches a file within a size limit and passes it to ParseReplay, which runs one Parser over it:
 * head lines first, then frame lines, where entries gather until a step line closes their frame.
 * The first failure becomes the result's error and ends the reading. The Write functions are the
 * other half of the same grammar and share the header and the name tables with the Parser, so a
 * change to a line's form has to be made on both sides.
 */
#include "session/ReplayFile.h"

#include "log/PrintableText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <variant>

namespace Orv::Wardhopper::App {
namespace {

// Screens a recording may claim, in pixels a side (a high-density window's drawable included).
constexpr int MaxScreenSide = 32768;
// Positions beyond this are no finger on any screen (Input drops such events as it takes them).
constexpr float MaxPixels = 1.0e6f;
// A frame's step, seconds: the window loop gives at most 0.1 s; anything past a second is broken.
constexpr float MaxStep = 1.0f;

// A name's index is the number of its enum value: Touch casts the index to InputEvent::Kind or
// Source and WriteReplayEvent casts it back. "move" is index 1 and so stands for the kind numbered
// 1. The order here must follow the enums.
constexpr std::array<std::string_view, 4> PhaseNames { "begin", "move", "end", "cancel" };
constexpr std::array<std::string_view, 3> SourceNames { "injected", "mouse", "finger" };

// Succeeds only when the whole text is the number: "12x" fails because from_chars stops at the x,
// and a value out of T's range fails instead of wrapping. Leading blanks and a plus sign are
// refused. For a float, "nan" and "inf" do parse, so callers that need a finite value must check
// for it.
template <class T> bool ParseNumber(std::string_view text, T& out)
{
    if (text.empty() || text.front() == '+')
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The words are views into the line and live no longer than its text. A run of blanks separates
// like a single one, so "3  step 0.5" gives three words.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of the line leave nothing after them, which must not count as an empty
        // word.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// What the file says, quoted in a message; its bytes are escaped so they cannot drive the terminal.
std::string Quoted(std::string_view text)
{
    return "'" + Kiln::PrintableText(text) + "'";
}

// Bytes that a quoted text writes as escapes.
bool NeedsEscape(char c)
{
    // Where char is signed, bytes from 0x80 up would be negative and look like control characters;
    // the cast lets UTF-8 text pass unescaped.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '"' || c == '\\';
}

// A key that reads back as the rest of its line.
bool IsPlainKey(std::string_view key)
{
    // The reader trims blanks at both ends and takes a leading quote as the start of a quoted
    // text, so such keys have to be quoted. Inner blanks survive as they are.
    if (key.empty() || key.front() == '"' || key.front() == ' ' || key.front() == '\t' || key.back() == ' '
        || key.back() == '\t')
        return false;
    for (const char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            return false;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text from the start of `text` (which begins with '"') into `out`; `text` is left
// after the closing quote. False when it does not close or holds an escape that is not one.
bool ReadQuoted(std::string_view& text, std::string& out)
{
    out.clear();
    // Index 0 is the opening quote, which the caller has already checked.
    std::size_t i = 1;
    while (i < text.size() && text[i] != '"') {
        char c = text[i++];
        if (c == '\\') {
            if (i >= text.size())
                return false;
            const char e = text[i++];
            switch (e) {
            case '"':
            case '\\':
                c = e;
                break;
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            // Exactly two hex digits follow: \x0a gives 0 * 16 + 10 = 10, a line break. The bounds
            // are tested before each digit is read, so an escape cut off by the end of the text
            // fails.
            case 'x': {
                const int high = i < text.size() ? HexDigit(text[i]) : -1;
                const int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                if (high < 0 || low < 0)
                    return false;
                c = static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return false;
            }
        }
        out += c;
    }
    // The loop ended at the end of the text, not at a closing quote.
    if (i >= text.size())
        return false;
    text.remove_prefix(i + 1);
    return true;
}

// The inverse of ReadQuoted: each escape written here is one it reads. A line break in the text
// must not come out raw, since it would end the replay line.
void WriteQuoted(std::FILE* out, std::string_view text)
{
    std::fputc('"', out);
    for (const char c : text) {
        if (!NeedsEscape(c)) {
            std::fputc(c, out);
            continue;
        }
        switch (c) {
        case '"':
        case '\\':
            std::fputc('\\', out);
            std::fputc(c, out);
            break;
        case '\n':
            std::fputs("\\n", out);
            break;
        case '\r':
            std::fputs("\\r", out);
            break;
        case '\t':
            std::fputs("\\t", out);
            break;
        default:
            // Always two digits, so a digit that follows in the text is not taken into the escape:
            // byte 1 and then "2" is written \x012 and reads back as those two characters.
            std::fprintf(out, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        }
    }
    std::fputc('"', out);
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Good for one Run, which moves the result out. It keeps a view of the text and a reference to the
// file name, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::string& file)
        : _text(text)
        , _file(file)
    {
    }

    ReplayParseResult Run()
    {
        // A last line without its line break was being written when the recording stopped: what
        // it says may be cut anywhere ("12 step 0.01" of "12 step 0.0166667"), so none of it counts.
        // (A file of one line is read as it is: nothing was recorded in it.)
        const std::size_t lastBreak = _text.rfind('\n');
        const std::size_t whole = lastBreak == std::string_view::npos ? _text.size() : lastBreak + 1;
        const bool cut = whole < _text.size();
        // For "a\nbc" the whole part is 2 bytes long and holds one line break, so the cut line is
        // number 2.
        const int cutLine = cut ? 1 + static_cast<int>(std::count(_text.begin(), _text.begin() + whole, '\n')) : 0;
        _text = _text.substr(0, whole);
        std::size_t pos = 0;
        bool first = true;
        // An error stops the loop at the line that caused it.
        while (pos < _text.size() && _result.error.empty()) {
            const std::size_t newline = _text.find('\n', pos);
            std::string_view line
                = _text.substr(pos, newline == std::string_view::npos ? _text.size() - pos : newline - pos);
            pos = newline == std::string_view::npos ? _text.size() + 1 : newline + 1;
            ++_line;
            // Files saved with CRLF line ends read the same.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (first) {
                first = false;
                // Checked before blank and comment lines are skipped, so the header has to be the
                // very first line. The 18 below is the length of the prefix just matched, which
                // leaves only the version to quote.
                if (line != ReplayHeader) {
                    if (line.starts_with("wardhopper-replay "))
                        Fail("this is version " + Quoted(line.substr(18)) + " of the replay format; this game reads "
                            + Quoted(ReplayHeader));
                    else
                        Fail("not a replay file: the first line must be " + Quoted(ReplayHeader));
                }
                continue;
            }
            // Skipped lines still count in the line number. Line can rely on getting at least one
            // word, because blank lines end here.
            const std::size_t lead = line.find_first_not_of(" \t");
            if (lead == std::string_view::npos || line[lead] == '#')
                continue;
            Line(line);
        }
        if (!_result.error.empty())
            return std::move(_result);
        // No line was read at all, so the line number is still 0 and is set to 1 for the message.
        if (first) {
            _line = 1;
            Fail("the file is empty; a replay begins with " + Quoted(ReplayHeader));
        } else if (!_seedSeen || !_screenSeen) {
            Fail(std::string("the file ends before its ") + (_seedSeen ? "'screen'" : "'seed'") + " line");
        } else if (_result.session.frames.empty()) {
            Fail("the file records no frames (no 'step' line)");
        } else {
            // Events after the last step belong to a frame that never ran.
            _result.session.entries.resize(_frameStart);
            // A cut last line is only a warning, and is mentioned only when the rest makes a
            // session that can be played; otherwise the error above stands alone.
            if (cut)
                _result.warning = _file + ":" + std::to_string(cutLine)
                    + ": the last line is cut short (no line end; the recording stopped while it was written);"
                      " playing the "
                    + std::to_string(_result.session.frames.size()) + " whole frames before it";
        }
        return std::move(_result);
    }

private:
    // Keeps the first failure and ignores later ones. It returns nothing, so that a void method
    // can report and leave in one statement.
    void Fail(const std::string& what)
    {
        if (_result.error.empty())
            _result.error = _file + ":" + std::to_string(_line) + ": " + what;
    }

    // False means the error has already been reported. The outputs may have been changed by then,
    // so they count only when it returns true.
    bool Screen(std::string_view w, std::string_view h, int& width, int& height)
    {
        if (!ParseNumber(w, width) || !ParseNumber(h, height) || width < 1 || height < 1 || width > MaxScreenSide
            || height > MaxScreenSide) {
            Fail("a screen needs a width and a height in pixels, each 1 to " + std::to_string(MaxScreenSide) + ", not "
                + Quoted(std::string(w) + " " + std::string(h)));
            return false;
        }
        return true;
    }

    // Sorts a line by its first word. Seed, screen and settings may come in any order among
    // themselves, but they must all precede the first frame line; seed and screen are given
    // exactly once.
    void Line(std::string_view line)
    {
        const std::vector<std::string_view> words = Words(line);
        const std::string_view head = words[0];
        ReplaySession& s = _result.session;
        if (head == "seed") {
            if (_seedSeen)
                return Fail("a second 'seed' line");
            if (FramesBegun())
                return Fail("'seed' belongs in the head, before the first frame");
            if (words.size() != 2 || !ParseNumber(words[1], s.seed))
                return Fail("'seed' needs one whole number from 0 to "
                    + std::to_string(std::numeric_limits<std::uint64_t>::max()));
            _seedSeen = true;
        } else if (head == "screen") {
            if (_screenSeen)
                return Fail("a second head 'screen' line (later sizes begin with their frame)");
            if (FramesBegun())
                return Fail("'screen' without a frame belongs in the head, before the first frame");
            if (words.size() != 3)
                return Fail("'screen' needs a width and a height");
            if (Screen(words[1], words[2], s.width, s.height))
                _screenSeen = true;
        } else if (head == "setting" || head == "setting-float" || head == "setting-string") {
            if (FramesBegun())
                return Fail(Quoted(head) + " belongs in the head, before the first frame");
            // The first word is a view into the line, so the pointer difference gives its offset:
            // "setting 5 a" passes on " 5 a". The raw text is passed, not the split words, because
            // a key may hold several blanks in a row.
            Setting(head, line.substr(static_cast<std::size_t>(head.data() + head.size() - line.data())));
        } else if (!head.empty() && head.front() >= '0' && head.front() <= '9') {
            FrameLine(words);
        } else {
            Fail("unknown line " + Quoted(head)
                + ": expected 'seed', 'screen', 'setting', 'setting-float', 'setting-string' or a frame number "
                  "followed by what happened");
        }
    }

    // True from the first frame line on, not from the first finished frame: a touch in frame 0
    // already closes the head.
    bool FramesBegun() const { return _frameLines; }

    // A stored value the run began with: `rest` is what follows the line's first word.
    void Setting(std::string_view kind, std::string_view rest)
    {
        rest = TrimBlanks(rest);
        Kiln::StoredSetting setting;
        std::string_view valueWord;
        if (kind == "setting-string") {
            std::string text;
            // ReadQuoted also shortens the rest to what follows the closing quote, which is where
            // the key is looked for.
            if (rest.empty() || rest.front() != '"' || !ReadQuoted(rest, text))
                return Fail("'setting-string' needs a text in double quotes and then a key");
            if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t')
                return Fail("'setting-string' needs a blank between its text and its key");
            setting.value = std::move(text);
        } else {
            // With no blank in the rest, the value word takes all of it and the rest becomes
            // empty, which is then reported as a missing key.
            const std::size_t blank = rest.find_first_of(" \t");
            valueWord = rest.substr(0, blank);
            rest = blank == std::string_view::npos ? std::string_view {} : rest.substr(blank);
            // The line's first word decides the stored type, not the look of the number:
            // "setting-float 1 a" stays a float.
            if (kind == "setting") {
                int value = 0;
                if (!ParseNumber(valueWord, value))
                    return Fail("'setting' needs a whole number (32-bit) and then a key");
                setting.value = value;
            } else {
                float value = 0.0f;
                if (!ParseNumber(valueWord, value))
                    return Fail("'setting-float' needs a number (like 0.25, nan, inf or -inf) and then a key");
                setting.value = value;
            }
        }
        // The key is the rest of the line as written, inner spaces kept, or a quoted text.
        std::string_view key = TrimBlanks(rest);
        if (key.empty())
            return Fail(Quoted(kind) + " needs a key after its value");
        // ReadQuoted moves the key view past the closing quote; anything but blanks left there is
        // refused.
        if (key.front() == '"') {
            if (!ReadQuoted(key, setting.key) || !TrimBlanks(key).empty())
                return Fail("a quoted key must close its quotes and end the line");
        } else {
            setting.key = std::string(key);
        }
        // Keys are compared after unescaping, so a plain key and the same key in quotes are
        // duplicates, even when their value types differ.
        for (const Kiln::StoredSetting& known : _result.session.settings)
            if (known.key == setting.key)
                return Fail("the setting " + Quoted(setting.key) + " is given twice");
        _result.session.settings.push_back(std::move(setting));
    }

    // A frame's number is the count of frames already closed. After two step lines, every line
    // must begin with 2 until the next step. This catches lost, repeated and swapped lines.
    void FrameLine(const std::vector<std::string_view>& words)
    {
        ReplaySession& s = _result.session;
        if (!_seedSeen || !_screenSeen)
            return Fail(std::string("frames begin before the ") + (_seedSeen ? "'screen'" : "'seed'") + " line");
        // Set before the number is parsed.
        _frameLines = true;
        std::int64_t frame = 0;
        if (!ParseNumber(words[0], frame))
            return Fail("a frame number must be a whole number, not " + Quoted(words[0]));
        const auto expected = static_cast<std::int64_t>(s.frames.size());
        if (frame != expected)
            return Fail("frame " + std::to_string(frame) + " is out of order: this line belongs to frame "
                + std::to_string(expected) + " (a 'step' line ends each frame)");
        if (words.size() < 2)
            return Fail(
                "frame " + std::to_string(frame) + " says nothing: expected step, touch, screen, cancel-all or key");
        const std::string_view what = words[1];
        if (what == "step") {
            float dt = 0.0f;
            // The finite check is needed besides the range: nan compares false with both bounds
            // and would pass them.
            if (words.size() != 3 || !ParseNumber(words[2], dt) || !std::isfinite(dt) || dt < 0.0f || dt > MaxStep)
                return Fail("'step' needs the frame's time step in seconds, from 0 to 1");
            // A frame owns a range of the shared entry list, not a list of its own. With 5 entries
            // and a frame start of 3, it gets offset 3 and count 2, and the next frame starts at
            // 5. A frame without events gets count 0.
            s.frames.push_back(ReplayFrame { dt, _frameStart, s.entries.size() - _frameStart });
            _frameStart = s.entries.size();
        } else if (what == "screen") {
            // A size change is an entry like a touch, so it keeps its place among the frame's
            // events.
            ReplayEntry entry;
            entry.kind = ReplayEntry::Kind::Screen;
            if (words.size() != 4)
                return Fail("'screen' needs a width and a height");
            if (Screen(words[2], words[3], entry.width, entry.height))
                s.entries.push_back(entry);
        } else if (what == "touch") {
            Touch(words);
        } else if (what == "cancel-all") {
            if (words.size() != 2)
                return Fail("'cancel-all' takes nothing after it");
            ReplayEntry entry;
            entry.event.kind = Kiln::InputEvent::Kind::CancelAll;
            s.entries.push_back(entry);
        } else if (what == "key") {
            if (words.size() != 3 || words[2] != "back")
                return Fail("'key' needs the key's name: back");
            ReplayEntry entry;
            entry.event.kind = Kiln::InputEvent::Kind::KeyPress;
            entry.event.key = Kiln::Key::Back;
            s.entries.push_back(entry);
        } else {
            Fail("unknown event " + Quoted(what) + ": expected step, touch, screen, cancel-all or key");
        }
    }

    void Touch(const std::vector<std::string_view>& words)
    {
        // The count includes the frame number and the word "touch": "4 touch move mouse 0 1 10 20"
        // is 8 words, and with "invalid" in place of X and Y it is 7.
        if (words.size() != 8 && !(words.size() == 7 && words[6] == "invalid"))
            return Fail("'touch' needs PHASE SOURCE DEVICE ID X Y (or 'invalid' for X Y)");
        Kiln::InputEvent event;
        std::size_t phase = 0;
        while (phase < PhaseNames.size() && PhaseNames[phase] != words[2])
            ++phase;
        if (phase == PhaseNames.size())
            return Fail("unknown touch phase " + Quoted(words[2]) + ": expected begin, move, end or cancel");
        event.kind = static_cast<Kiln::InputEvent::Kind>(phase);
        std::size_t source = 0;
        while (source < SourceNames.size() && SourceNames[source] != words[3])
            ++source;
        if (source == SourceNames.size())
            return Fail("unknown touch source " + Quoted(words[3]) + ": expected injected, mouse or finger");
        event.source = static_cast<Kiln::InputEvent::Source>(source);
        if (!ParseNumber(words[4], event.device) || !ParseNumber(words[5], event.id))
            return Fail("a touch's DEVICE and ID must be whole numbers, not "
                + Quoted(std::string(words[4]) + " " + std::string(words[5])));
        if (words.size() == 7) {
            // No position is read for an invalid touch; the event keeps its default one.
            event.valid = false;
        } else {
            float x = 0.0f, y = 0.0f;
            if (!ParseNumber(words[6], x) || !ParseNumber(words[7], y) || !std::isfinite(x) || !std::isfinite(y)
                || x < 0.0f || y < 0.0f || x > MaxPixels || y > MaxPixels)
                return Fail("a touch's X and Y must be pixels from 0 to 1000000, not "
                    + Quoted(std::string(words[6]) + " " + std::string(words[7])));
            event.position = { x, y };
        }
        ReplayEntry entry;
        entry.event = event;
        _result.session.entries.push_back(entry);
    }

    // Cut down to its whole lines when Run begins.
    std::string_view _text;
    const std::string& _file;
    ReplayParseResult _result;
    // Counts from 1 once reading starts, for messages.
    int _line = 0;
    bool _seedSeen = false;
    bool _screenSeen = false;
    bool _frameLines = false;
    std::size_t _frameStart = 0; // first entry of the frame being read
};

} // namespace

// The file name is only used in messages; nothing is opened here.
ReplayParseResult ParseReplay(std::string_view text, const std::string& file)
{
    return Parser(text, file).Run();
}

ReplayParseResult LoadReplay(const std::string& path)
{
    ReplayParseResult result;
    std::error_code ec;
    // Opening a directory can succeed on some platforms and fail only at the first read, so it is
    // named up front. The error code overload does not throw; a missing path gives false and is
    // reported by the open below.
    if (std::filesystem::is_directory(path, ec)) {
        result.error = path + ": this is a directory; --replay needs a recording's file";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = path + ": cannot read the replay file";
        return result;
    }
    // Read in pieces up to one byte past the limit, so that neither a huge file nor an endless
    // one (a device, a pipe) is read further than that.
    std::string text;
    std::array<char, 64 * 1024> buffer {};
    // The last read usually comes up short and sets the fail bit, yet gcount still tells how many
    // bytes arrived, so the append follows each read without a check.
    while (in && text.size() <= MaxReplayBytes) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    // Only bad is tested, because reaching the end of the file sets the fail bit as well.
    if (in.bad()) {
        result.error = path + ": cannot read the replay file";
        return result;
    }
    if (text.size() > MaxReplayBytes) {
        result.error = path + ": the file is larger than a replay may be (at most "
            + std::to_string(MaxReplayBytes / (1024 * 1024)) + " MiB); is it a recording?";
        return result;
    }
    return ParseReplay(text, path);
}

// Writes what the head branches of Line read back. Write failures are not returned; they stay in
// the stream's error flag for the owner of the file to check.
void WriteReplayHead(
    std::FILE* out, std::uint64_t seed, int width, int height, const std::vector<Kiln::StoredSetting>& settings)
{
    // The header is a string_view, so its length is given explicitly instead of relying on a
    // terminating zero.
    std::fprintf(out, "%.*s\n", static_cast<int>(ReplayHeader.size()), ReplayHeader.data());
    std::fprintf(out, "seed %llu\n", static_cast<unsigned long long>(seed));
    std::fprintf(out, "screen %d %d\n", width, height);
    for (const Kiln::StoredSetting& setting : settings) {
        if (const int* i = std::get_if<int>(&setting.value)) {
            std::fprintf(out, "setting %d ", *i);
        } else if (const float* f = std::get_if<float>(&setting.value)) {
            // printf may spell nan and infinity differently from one platform to another, so they
            // are written as the words ParseNumber takes. For other values nine significant digits
            // are enough to read back the same float: 0.1f is written 0.100000001.
            if (std::isnan(*f))
                std::fputs("setting-float nan ", out);
            else if (std::isinf(*f))
                std::fputs(*f > 0.0f ? "setting-float inf " : "setting-float -inf ", out);
            else
                std::fprintf(out, "setting-float %.9g ", static_cast<double>(*f));
        } else {
            std::fputs("setting-string ", out);
            WriteQuoted(out, std::get<std::string>(setting.value));
            std::fputc(' ', out);
        }
        // Each branch above ended with a blank, so the key begins right here.
        if (IsPlainKey(setting.key))
            std::fwrite(setting.key.data(), 1, setting.key.size(), out);
        else
            WriteQuoted(out, setting.key);
        std::fputc('\n', out);
    }
}

// Must be written before the step of the same frame; after it, the reader expects the next frame's
// number.
void WriteReplayScreen(std::FILE* out, std::int64_t frame, int width, int height)
{
    std::fprintf(out, "%lld screen %d %d\n", static_cast<long long>(frame), width, height);
}

void WriteReplayEvent(std::FILE* out, std::int64_t frame, const Kiln::InputEvent& event)
{
    using Kind = Kiln::InputEvent::Kind;
    const auto f = static_cast<long long>(frame);
    switch (event.kind) {
    case Kind::CancelAll:
        std::fprintf(out, "%lld cancel-all\n", f);
        return;
    case Kind::KeyPress:
        // The format has a name for this key alone, so other keys leave no line.
        if (event.key == Kiln::Key::Back)
            std::fprintf(out, "%lld key back\n", f);
        return;
    case Kind::Begin:
    case Kind::Move:
    case Kind::End:
    case Kind::Cancel:
        break;
    }
    // Only the four touch kinds get here, which keeps the index inside the table.
    const std::string_view phase = PhaseNames[static_cast<std::size_t>(event.kind)];
    const std::string_view source = SourceNames[static_cast<std::size_t>(event.source)];
    // The line is left open here; the position or the word "invalid" ends it.
    std::fprintf(out, "%lld touch %.*s %.*s %lld %lld", f, static_cast<int>(phase.size()), phase.data(),
        static_cast<int>(source.size()), source.data(), static_cast<long long>(event.device),
        static_cast<long long>(event.id));
    if (event.valid)
        std::fprintf(out, " %.9g %.9g\n", static_cast<double>(event.position.x), static_cast<double>(event.position.y));
    else
        std::fputs(" invalid\n", out);
}

// Closes the frame, so it has to be the frame's last line. Nine digits bring the same float back:
// a step of 1/60 is written 0.0166666675.
void WriteReplayStep(std::FILE* out, std::int64_t frame, float dt)
{
    std::fprintf(out, "%lld step %.9g\n", static_cast<long long>(frame), static_cast<double>(dt));
}

} // namespace Orv::Wardhopper::App
