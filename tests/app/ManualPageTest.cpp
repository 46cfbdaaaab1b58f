// The manual page, packaging/wardhopper.6, against the command line's own table: every option the
// game takes is described there with the value it takes, nothing there is an option the game does
// not take, and the exit statuses are the game's.
#include "Options.h"

#include "log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

// One tagged paragraph of a section (".TP", then its tag line, then the text): the tag's words
// and the text, with roff's escaped hyphens read as hyphens.
struct Paragraph {
    std::vector<std::string> tag;
    std::string text;
};

std::string Unescaped(std::string line)
{
    for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at))
        line.replace(at, 2, "-");
    return line;
}

std::vector<std::string> TagWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        while (!word.empty() && (word.back() == ',' || word.back() == ':'))
            word.pop_back();
        if (word != ".B" && word != ".BR" && word != ".RB")
            words.push_back(word);
    }
    return words;
}

// The tagged paragraphs of the page's section `name`.
std::vector<Paragraph> Section(const std::string& page, const std::string& name)
{
    std::vector<Paragraph> paragraphs;
    std::istringstream in(page);
    bool inside = false;
    bool tagNext = false;
    for (std::string line; std::getline(in, line);) {
        line = Unescaped(line);
        if (line.starts_with(".SH ")) {
            std::string title = line.substr(4);
            title.erase(std::remove(title.begin(), title.end(), '"'), title.end());
            inside = title == name;
            continue;
        }
        if (!inside)
            continue;
        if (line == ".TP") {
            paragraphs.emplace_back();
            tagNext = true;
        } else if (tagNext) {
            paragraphs.back().tag = TagWords(line);
            tagNext = false;
        } else if (!paragraphs.empty()) {
            paragraphs.back().text += line + "\n";
        }
    }
    return paragraphs;
}

std::string ManualPage()
{
    std::ifstream in(std::string(WH_ASSET_DIR) + "/../packaging/wardhopper.6");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ManualPage, DescribesEveryOptionOfTheTableWithItsValueAndNoOther)
{
    const std::string page = ManualPage();
    ASSERT_FALSE(page.empty()) << "packaging/wardhopper.6 cannot be read";
    const std::vector<Paragraph> options = Section(page, "OPTIONS");
    ASSERT_FALSE(options.empty());

    std::set<std::string> known;
    for (const OptionInfo& option : OptionTable()) {
        known.emplace(option.name);
        if (!option.alias.empty())
            known.emplace(option.alias);
        // Its own paragraph, tagged with the option, its alias and the value it takes.
        std::vector<std::string> expected { std::string(option.name) };
        if (!option.alias.empty())
            expected.emplace_back(option.alias);
        if (!option.value.empty())
            expected.emplace_back(option.value);
        const auto described
            = std::find_if(options.begin(), options.end(), [&](const Paragraph& p) { return p.tag == expected; });
        EXPECT_NE(described, options.end())
            << "the manual page has no '.TP' paragraph for " << ::testing::PrintToString(expected);
    }
    for (const Paragraph& paragraph : options) {
        for (const std::string& word : paragraph.tag) {
            if (word.starts_with("-")) {
                EXPECT_TRUE(known.contains(word))
                    << "the manual page describes " << word << ", which the game does not take";
            }
        }
    }

    // Every level --log-level takes is named where it is described.
    const auto logLevel = std::find_if(options.begin(), options.end(),
        [](const Paragraph& p) { return !p.tag.empty() && p.tag.front() == "--log-level"; });
    ASSERT_NE(logLevel, options.end());
    for (const char* level : { "error", "warning", "info", "debug" }) {
        Kiln::LogLevel parsed;
        ASSERT_TRUE(Kiln::ParseLogLevel(level, parsed)) << level;
        EXPECT_NE(logLevel->text.find(level), std::string::npos) << "the manual page's --log-level lacks " << level;
    }
}

TEST(ManualPage, GivesEveryExitStatusOfTheGameAndNoOther)
{
    std::set<std::string> page;
    for (const Paragraph& paragraph : Section(ManualPage(), "EXIT STATUS"))
        if (!paragraph.tag.empty())
            page.insert(paragraph.tag.front());
    std::string help = HelpText();
    std::replace(help.begin(), help.end(), '\n', ' ');
    std::set<std::string> game;
    for (const ExitStatus& status : ExitStatuses()) {
        game.insert(std::to_string(status.code));
        // --help gives each one too.
        EXPECT_NE(help.find(std::to_string(status.code) + " " + std::string(status.meaning)), std::string::npos)
            << status.code;
    }
    EXPECT_EQ(page, game);
}

} // namespace
} // namespace Orv::Wardhopper::App
