/*
 * Checks the installed HTML manual from two sides. The first test scans the source tree for calls
 * of OpenHelpTopic and wants a page for each topic found, the topic's name plus .html. The second
 * reads the installed pages, resolves their local links, pictures and anchors, and wants every
 * page to be linked. Both read files only; no program is started.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "docs/docs_support.h"
#include "support/file_text.h"

namespace tactivo::test {
namespace {

namespace fs = std::filesystem;

fs::path InstalledManual() { return StagedPrefix() / "share/doc/tactivo/manual"; }

struct TopicUse {
    std::string topic;
    std::string where;
};

// Every topic the program's code hands to OpenHelpTopic: a literal, or a constant of the same
// file initialised with one. A call whose topic cannot be read this way fails the test, so that
// no topic escapes it.
std::vector<TopicUse> TopicsNamedInCode(std::vector<std::string>& unreadable) {
    // The argument ends at the first closing parenthesis and may run over several lines. An
    // argument with a call inside is cut short, as in "Topic(", and ends up among the unreadable
    // ones.
    const std::regex call(R"re(OpenHelpTopic\(\s*([^)]*)\))re");
    const std::regex literal(R"re(^u"([^"]*)"$)re");
    std::vector<TopicUse> uses;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TACTIVO_SOURCE_DIR) / "src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string file = entry.path().filename().string();
        // Here the parameter list would be taken for a topic.
        if (file == "help_topic.cpp" || file == "help_topic.h") continue;  // the function itself
        const std::string text = ReadFileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            std::string argument = (*it)[1];
            while (!argument.empty() && argument.back() == ' ') argument.pop_back();
            std::smatch match;
            if (std::regex_match(argument, match, literal)) {
                uses.push_back({match[1], file});
                continue;
            }
            const bool isName = std::regex_match(argument, std::regex(R"([A-Za-z_]\w*)"));
            // The argument becomes part of a pattern, so isName first makes sure it is a plain
            // identifier. Both kTopic = u"index" and kTopic[] = u"index" match; the optional
            // brackets are group 1, which leaves the topic in group 2.
            if (isName && std::regex_search(text, match, std::regex(argument + R"re((\[\])?\s*=\s*u"([^"]*)")re"))) {
                uses.push_back({match[2], file});
            } else {
                unreadable.push_back(file + ": OpenHelpTopic(" + argument + ")");
            }
        }
    }
    return uses;
}

TEST(Manual, EveryTopicTheCodeNamesHasAnInstalledPage) {
    std::vector<std::string> unreadable;
    const std::vector<TopicUse> uses = TopicsNamedInCode(unreadable);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(unreadable.empty()) << "topics this test cannot read: " << unreadable.front();
    std::set<std::string> topics;
    for (const TopicUse& use : uses) {
        topics.insert(use.topic);
        EXPECT_TRUE(fs::is_regular_file(InstalledManual() / (use.topic + ".html")))
            << "no installed page for the topic \"" << use.topic << "\" of " << use.where;
    }
    // The front panel's topic; without it the search above found nothing it should.
    EXPECT_TRUE(topics.count("index"));
}

// Links and pictures of a page: every href and src that is not an address on the web.
std::vector<std::string> LocalReferences(const std::string& html) {
    const std::regex reference(R"re((?:href|src)="([^"]*)")re");
    std::vector<std::string> references;
    for (std::sregex_iterator it(html.begin(), html.end(), reference), end; it != end; ++it) {
        const std::string target = (*it)[1];
        if (target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:")) continue;
        references.push_back(target);
    }
    return references;
}

TEST(Manual, EveryLinkAndPictureOfEveryPageResolves) {
    std::map<std::string, std::string> pages;  // file name -> text
    for (const auto& entry : fs::directory_iterator(InstalledManual())) {
        if (entry.path().extension() == ".html") pages[entry.path().filename()] = ReadFileText(entry.path());
    }
    ASSERT_TRUE(pages.count("index.html"));
    // The start page counts as linked from the outset, since readers enter there.
    std::set<std::string> linked{"index.html"};
    for (const auto& [name, html] : pages) {
        SCOPED_TRACE(name);
        EXPECT_NE(html.find(R"re(href="manual.css")re"), std::string::npos) << "page without the stylesheet";
        for (const std::string& reference : LocalReferences(html)) {
            // "play.html#tempo" splits into the file play.html and the anchor tempo; without a
            // hash, substr takes the whole reference. A bare "#tempo" leaves no file name and
            // fails, as does a path with a slash: the manual is one flat folder.
            const std::size_t hash = reference.find('#');
            const std::string file = reference.substr(0, hash);
            EXPECT_FALSE(file.empty() || file.find('/') != std::string::npos) << reference;
            EXPECT_TRUE(fs::is_regular_file(InstalledManual() / file)) << "broken link " << reference;
            // Anchors are looked up in pages only, not in pictures. The count() also keeps
            // pages[file] from adding an empty page to the map being walked.
            if (hash != std::string::npos && pages.count(file)) {
                const std::string id = "id=\"" + reference.substr(hash + 1) + "\"";
                EXPECT_NE(pages[file].find(id), std::string::npos) << "no anchor for " << reference;
            }
            linked.insert(file);
        }
    }
    // Needs the finished set: a page may be linked only from one that comes later in the map.
    for (const auto& [name, html] : pages) EXPECT_TRUE(linked.count(name)) << name << " is linked from no page";
}

}  // namespace
}  // namespace tactivo::test
