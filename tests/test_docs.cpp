// What the texts say that the code must bear out: the listed weapons by
// name, the player's pages that the zip's readme is made from, the settings
// lines they show, read by the real loadSettings, the figures they state,
// taken from their owners, and every link of every Markdown file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "checker/key_names.h"
#include "checker/zip_files.h"
#include "facts/facts.h"
#include "host/natives.h"
#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "peds/process_ped.h"
#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "settings/settings.h"
#include "tests/host_fixture.h"
#include "tests/settings_folder.h"
#include "tests/text_files.h"
#include "text/wording.h"

namespace {

namespace fs = std::filesystem;
using flintcache_test::Call;
using flintcache_test::HostTest;
using flintcache_test::readBytes;
using flintcache_test::singleSpaced;
using flintcache_test::w;
using namespace natives;

constexpr const char* kRulesPage = FLINTCACHE_DOCS "/rules.md";
constexpr const char* kSettingsPage = FLINTCACHE_DOCS "/settings.md";
constexpr const char* kInShortPage = FLINTCACHE_DOCS "/in-short.md";
constexpr const char* kSkeleton = FLINTCACHE_PACKAGING "/README.txt.in";

// The text between a page's region markers, as scripts/texts.sh writes it.
std::string region(const std::string& page, const std::string& name) {
    const std::string start = "<!-- made by scripts/texts.sh: " + name + " -->\n";
    const std::size_t from = page.find(start);
    const std::size_t to = page.find("<!-- end of " + name + " -->", from);
    if (from == std::string::npos || to == std::string::npos) {
        ADD_FAILURE() << "no region \"" << name << "\"";
        return {};
    }
    return page.substr(from + start.size(), to - from - start.size());
}

// A page's section under the "## " heading `title`, up to the next one.
std::string section(const std::string& page, const std::string& title) {
    const std::size_t from = page.find("\n## " + title + "\n");
    if (from == std::string::npos) {
        ADD_FAILURE() << "no section \"" << title << "\"";
        return {};
    }
    return page.substr(from, page.find("\n## ", from + 1) - from);
}

TEST(Docs, ReadmeListsTheListedWeaponsByName) {
    const std::string readme = readBytes(kRulesPage);
    ASSERT_FALSE(readme.empty());
    for (const ListedWeapon& weapon : kListedWeapons) {
        if (weapon.name.empty()) {
            EXPECT_NE(readme.find("0xCFF731A2"), std::string::npos);
        } else {
            EXPECT_NE(readme.find("`" + std::string(weapon.name) + "`"), std::string::npos)
                << weapon.name;
        }
    }
}

// The player's README.txt is made from the player's pages, which the front
// page lists for players: the skeleton takes a part from each of them, and
// from no other page.
TEST(Docs, TheZipsReadmeIsMadeFromThePlayersPages) {
    std::set<std::string> fromSkeleton;
    std::istringstream skeleton(readBytes(kSkeleton));
    for (std::string line; std::getline(skeleton, line);) {
        if (line.rfind("@PART ", 0) == 0) {
            const std::size_t bar = line.find("| ");
            ASSERT_NE(bar, std::string::npos) << line;
            fromSkeleton.insert(line.substr(bar + 2, line.find_first_of("#@", bar) - bar - 2));
        }
    }
    const std::string front = readBytes(FLINTCACHE_README);
    const std::size_t players = front.find("For players");
    const std::size_t modders = front.find("For modders");
    ASSERT_NE(players, std::string::npos);
    ASSERT_NE(modders, std::string::npos);
    std::set<std::string> listed;
    const std::regex link(R"(\]\(docs/([a-z-]+\.md)\))");
    const std::string table = front.substr(players, modders - players);
    for (auto it = std::sregex_iterator(table.begin(), table.end(), link);
         it != std::sregex_iterator(); ++it) {
        listed.insert((*it)[1].str());
    }
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(fromSkeleton, listed)
        << "packaging/README.txt.in takes its parts from other pages than README.md lists for "
           "players";
}

// The rules name what the community has named: the attach points the drops
// reach and the config flag flintcache sets.
TEST(Docs, RulesNameAttachPointsAndTheFlagAsTheCommunityDoes) {
    const std::string rules = singleSpaced(readBytes(kRulesPage));
    for (std::int32_t point = 0; point < kAttachPointCount; ++point) {
        const facts::AttachPoint* known = facts::attachPoint(point);
        ASSERT_NE(known, nullptr) << point;
        EXPECT_NE(rules.find("`" + std::string(known->shortName()) + "`"), std::string::npos)
            << known->name;
    }
    EXPECT_NE(rules.find("attach points 0 to " + std::to_string(kAttachPointCount - 1)),
              std::string::npos);
    const facts::PedConfigFlag* flag = facts::pedConfigFlag(PCF_DisableReloadMultiplier);
    ASSERT_NE(flag, nullptr);
    EXPECT_NE(rules.find("flag " + std::to_string(flag->index) +
                         ", which it sets on every armed "
                         "ped: the community names it `" +
                         std::string(flag->name) + "`"),
              std::string::npos);
}

// The players' table of the zip's files is the zip's own list, row by row:
// each name and what it is, in the zip's order.
TEST(Docs, ReadmeListsTheZipsFilesAsTheirTableDoes) {
    const std::string install = readBytes(FLINTCACHE_DOCS "/install.md");
    std::string table = "| File | What |\n|---|---|\n";
    for (const checker::ZipFile& file : checker::kZipFiles) {
        table += "| `" + std::string(file.name) + "` | " + std::string(file.what) + " |\n";
    }
    EXPECT_NE(install.find(table), std::string::npos) << "docs/install.md does not carry\n"
                                                      << table;
}

// A file of the zip named in a text is one the zip holds: the texts spell
// the names out, and packaging/zip_files.tsv is where they come from.
TEST(Docs, TheTextsNameOnlyTheZipsFiles) {
    std::vector<fs::path> texts = {FLINTCACHE_README, FLINTCACHE_SOURCE "/CONTRIBUTING.md"};
    for (const fs::directory_entry& page : fs::directory_iterator(FLINTCACHE_DOCS)) {
        texts.push_back(page.path());
    }
    // A name of the zip's kind: flintcache's, with an ending a player meets.
    const std::regex name(
        R"((^|[^-A-Za-z0-9_.])(flintcache[-A-Za-z0-9_.]*\.(asi|exe|ini|txt|sha256))\b)");
    const std::string sums = "flintcache-" + std::string(FLINTCACHE_VERSION) + ".zip.sha256";
    int named = 0;
    for (const fs::path& text : texts) {
        const std::string bytes = readBytes(text);
        for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), name);
             it != std::sregex_iterator(); ++it) {
            const std::string found = (*it)[2].str();
            if (found == sums || found.rfind("flintcache-<version>.zip", 0) == 0) {
                continue;  // beside the zip, not in it
            }
            if (found == "flintcache.ini") {
                continue;  // a name the checker tells a player flintcache does not read
            }
            ++named;
            EXPECT_TRUE(checker::isZipFile(found))
                << text.filename() << " names " << found << ", which the zip does not hold";
        }
    }
    EXPECT_GT(named, 0);
}

// The player's readme shows the settings lines the default file begins with,
// every line but blank ones before its list of key codes. Each setting has its line there, and each
// line, read by the plug-in, gives the value it states.
TEST(Docs, PlayersReadmeShowsSettingsLinesThatReadAsTheyState) {
    std::string shown = region(readBytes(kSettingsPage), "the default settings lines");
    ASSERT_EQ(shown.rfind("```ini\n", 0), 0U) << shown;
    ASSERT_GE(shown.size(), 12U);
    shown = shown.substr(7, shown.size() - 11);  // inside the fences
    const std::string defaultFile = readBytes(FLINTCACHE_DEFAULT_SETTINGS);
    const std::size_t list = defaultFile.find("\r\n;");
    ASSERT_NE(list, std::string::npos) << "the default file has no list of key codes";
    const std::string file = defaultFile.substr(0, list + 2);
    // The lines as a player writes them: without CR, and without blank lines.
    std::string written;
    std::istringstream fileLines(file);
    for (std::string line; std::getline(fileLines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            written += line + "\n";
        }
    }
    EXPECT_EQ(shown, written) << "docs/settings.md does not show how the default file begins";
    std::istringstream lines(file);
    std::map<std::string, std::int32_t> stated;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find(" = ");
        if (equals != std::string::npos) {
            stated[line.substr(0, equals)] =
                static_cast<std::int32_t>(std::strtol(line.c_str() + equals + 3, nullptr, 0));
        }
    }
    const flintcache_test::SettingsFolder folder(file);
    platform::setOverrides(folder.overrides());
    const auto values = settingValues();
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        *values[i] = std::numeric_limits<std::int32_t>::min();  // neither built in nor stated
    }
    loadSettings();
    platform::setOverrides({});
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        ASSERT_EQ(stated.count(kSettingSpecs[i].name), 1U)
            << "the default file's settings lines do not set " << kSettingSpecs[i].name;
        EXPECT_EQ(*values[i], stated[kSettingSpecs[i].name]) << kSettingSpecs[i].name;
    }
    EXPECT_EQ(stated.size(), kSettingSpecs.size());
}

// A setting is something a player does: the rules say what it changes, and
// the changelog when it came.
TEST(Docs, TheRulesAndTheChangelogNameEverySetting) {
    const std::string rules = readBytes(kRulesPage);
    const std::string changelog = readBytes(FLINTCACHE_SOURCE "/CHANGELOG.md");
    ASSERT_FALSE(rules.empty());
    ASSERT_FALSE(changelog.empty());
    for (const SettingSpec& spec : kSettingSpecs) {
        EXPECT_NE(rules.find("`" + std::string(spec.name) + "`"), std::string::npos)
            << "docs/rules.md does not say what " << spec.name << " changes";
        EXPECT_NE(changelog.find(spec.name), std::string::npos)
            << "CHANGELOG.md does not tell of " << spec.name;
    }
}

// GitHub's anchor for a heading: lower case, without punctuation but - and
// _, blanks as -.
std::string anchorOf(const std::string& heading) {
    std::string anchor;
    for (const char c : heading) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(u));
        } else if (c == ' ') {
            anchor += '-';
        } else if (u >= 0x80) {
            anchor += c;
        }
    }
    return anchor;
}

// A Markdown file's lines outside its blocks of code, with code spans
// blanked out, so that neither counts as a link or a heading.
std::vector<std::string> proseLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    bool code = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            code = !code;
            continue;
        }
        if (code) {
            continue;
        }
        bool span = false;
        for (char& c : line) {
            if (c == '`') {
                span = !span;
            } else if (span) {
                c = ' ';
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// The anchors of a Markdown file's headings; a heading met again gets -1,
// -2 and so on, as GitHub numbers them.
std::set<std::string> anchorsOf(const fs::path& file) {
    std::set<std::string> anchors;
    std::map<std::string, int> seen;
    std::istringstream in(readBytes(file));
    bool code = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            code = !code;
        }
        const std::size_t hashes = line.find_first_not_of('#');
        if (code || hashes == 0 || hashes == std::string::npos || hashes > 6 ||
            line[hashes] != ' ') {
            continue;
        }
        const std::string anchor = anchorOf(line.substr(hashes + 1));
        const int times = seen[anchor]++;
        anchors.insert(times == 0 ? anchor : anchor + "-" + std::to_string(times));
    }
    return anchors;
}

// Every relative link of the Markdown files under `top` (but for build
// folders and hidden ones) that leads nowhere: "file: target", one each.
std::vector<std::string> brokenLinks(const fs::path& top) {
    std::vector<std::string> broken;
    const std::regex link(R"(\]\(([^)\s]+)\))");
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind('.', 0) == 0 || name == "build")) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || it->path().extension() != ".md") {
            continue;
        }
        for (const std::string& line : proseLines(readBytes(it->path()))) {
            for (auto found = std::sregex_iterator(line.begin(), line.end(), link);
                 found != std::sregex_iterator(); ++found) {
                const std::string target = (*found)[1].str();
                if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) {
                    continue;
                }
                const std::size_t hash = target.find('#');
                const std::string path = target.substr(0, hash);
                const fs::path to = path.empty() ? it->path() : it->path().parent_path() / path;
                const bool leads =
                    fs::exists(to) && (hash == std::string::npos ||
                                       (to.extension() == ".md" &&
                                        anchorsOf(to).count(target.substr(hash + 1)) != 0));
                if (!leads) {
                    broken.push_back(fs::relative(it->path(), top).generic_string() + ": " +
                                     target);
                }
            }
        }
    }
    std::sort(broken.begin(), broken.end());
    return broken;
}

// The checker finds each way a link can lead nowhere, in a folder of the
// test's own, and passes over what only looks like a link.
TEST(Docs, BrokenLinksAreFoundWhereverTheyLead) {
    const fs::path top = fs::path(::testing::TempDir()) / "links";
    fs::remove_all(top);
    fs::create_directories(top / "docs");
    fs::create_directories(top / "build");
    const auto write = [&top](const char* name, const char* text) {
        std::ofstream(top / name, std::ios::binary) << text;
    };
    write("README.md",
          "# Top\n\n## A `code` heading\n\n## Top\n\n"
          "[ok](docs/page.md) [ok](docs/page.md#the-part) [ok](#a-code-heading) [ok](#top-1)\n"
          "[no file](docs/gone.md) [no anchor](docs/page.md#gone) [ok](https://example.org)\n"
          "`[in code](nowhere.md)`\n```\n[in a block](nowhere.md)\n```\n");
    write("docs/page.md", "# Page\n\n## The part\n\n[up](../README.md#top) [no](#missing)\n");
    write("build/skipped.md", "[no](nowhere.md)\n");
    const std::vector<std::string> expected = {
        "README.md: docs/gone.md", "README.md: docs/page.md#gone", "docs/page.md: #missing"};
    EXPECT_EQ(brokenLinks(top), expected);
    fs::remove_all(top);
}

TEST(Docs, EveryRelativeLinkAndAnchorResolves) {
    const std::vector<std::string> broken = brokenLinks(FLINTCACHE_SOURCE);
    std::string listed;
    for (const std::string& link : broken) {
        listed += "\n  " + link;
    }
    EXPECT_TRUE(broken.empty()) << "links that lead nowhere:" << listed;
}

// The figures the player's first pages state, each taken from its owner by
// running it: the settings table, the weapon list, the rules and the
// hot-key on the recording host.
class FiguresTest : public HostTest {
  protected:
    static constexpr std::int32_t kPed = 200;
    static constexpr std::uint32_t kUnlisted = 0x12345678;
    static constexpr std::uint32_t kModel = 0x77;

    // The rounds a first supply sets for a ped holding `weapon`, of the
    // kind `collection`, when the game's draw answers `drawn`.
    std::int32_t firstSupply(std::uint32_t weapon, std::uint32_t collection, std::int32_t drawn) {
        arm(weapon, collection);
        game.set(GET_RANDOM_INT_IN_RANGE, w(drawn));
        processPed(kPed, AmmoMin, AmmoMax, false);
        const std::vector<Call> set = host.callsOf(SET_PED_AMMO_BY_TYPE);
        return set.size() == 1 ? static_cast<std::int32_t>(set[0].words[2]) : 0;
    }
    // The supplies a ped that rode at its first supply gets after it, dry in
    // the saddle frame after frame.
    std::size_t riderResupplies() {
        arm(kUnlisted, 0x1111);
        game.set(GET_RANDOM_INT_IN_RANGE, 20);
        game.set(GET_PED_AMMO_BY_TYPE, 0);
        processPed(kPed, AmmoMin, AmmoMax, true);
        host.clear();
        for (int frame = 0; frame < 10; ++frame) {
            processPed(kPed, AmmoMin, AmmoMax, true);
        }
        return host.countOf(SET_PED_AMMO_BY_TYPE);
    }
    void arm(std::uint32_t weapon, std::uint32_t collection) {
        PedLedger.clear();
        host.clear();
        game.setFor(GET_CURRENT_PED_WEAPON, w(kPed), 1);
        game.setOut(GET_CURRENT_PED_WEAPON, w(kPed), weapon);
        game.setFor(GET_ENTITY_MODEL, w(kPed), kModel);
        game.setFor(GET_DEFAULT_PED_WEAPON_COLLECTION, kModel, collection);
        game.setFor(GET_ENTITY_HEALTH, w(kPed), 1);
        game.setFor(GET_ENTITY_MAX_HEALTH, w(kPed), 1);
        game.set(GET_AMMO_TYPE_FOR_WEAPON, 0xAB12);
    }
    // The ms from one drop of the player's weapon to the next while both
    // keys stay held.
    std::int64_t dropWait() {
        keysDown = {DropKey1, DropKey2};
        lastDropTime = clockNanos - 1'000'000'000;
        runFramePass();
        const std::size_t first = host.countOf(MAKE_PED_DROP_WEAPON);
        std::int64_t waited = 0;
        while (host.countOf(MAKE_PED_DROP_WEAPON) == first && waited < 10'000) {
            clockNanos += 1'000'000;
            ++waited;
            runFramePass();
        }
        return waited;
    }
};

std::string times(std::int32_t factor) {
    return factor == 2 ? "twice" : countWord(static_cast<std::size_t>(factor)) + " times";
}

TEST_F(FiguresTest, TheFirstPagesStateWhatTheirOwnersGive) {
    game.set(PLAYER_PED_ID, 7);
    game.set(CREATE_ITEMSET, 0x55);
    game.setItems(0, {});
    const std::int32_t drawn = 20;
    const std::int32_t plain = firstSupply(kUnlisted, 0x1111, drawn);
    ASSERT_EQ(plain, drawn) << "an unlisted weapon's supply is not the drawn number";
    const std::int32_t listed = firstSupply(kListedWeapons[0].hash, 0x1111, drawn) / plain;
    const std::int32_t doubled = firstSupply(kUnlisted, kDoubledKind, drawn) / plain;
    const std::int32_t both = firstSupply(kListedWeapons[0].hash, kDoubledKind, drawn) / plain;
    const std::int64_t wait = dropWait();
    const std::string resupplies = countWord(riderResupplies());
    const std::string count = std::to_string(WeaponList.size());
    const std::string low = std::to_string(settingSpec(SettingId::AmmoMin).builtIn);
    const std::string high = std::to_string(settingSpec(SettingId::AmmoMax).builtIn);
    const SettingSpec& key1 = settingSpec(SettingId::DropKey1);
    const SettingSpec& key2 = settingSpec(SettingId::DropKey2);

    struct Figure {
        const char* page;
        std::string section;  // empty: the whole page
        std::string said;
        const char* owner;
    };
    const Figure figures[] = {
        {kInShortPage, "", low + " to " + high + " rounds", "AmmoMin and AmmoMax"},
        {kInShortPage, "", "kind of ped gets " + times(doubled) + " as much", "the doubled kind"},
        {kInShortPage, "", "The " + count + " listed weapons", "the weapon list"},
        {kInShortPage, "", "get " + times(listed) + " as much", "a listed weapon's supply"},
        {kInShortPage, "", "gets " + resupplies + " more supply", "a rider's resupplies"},
        {kInShortPage, "", checker::keyName(key1.builtIn) + " + " + checker::keyName(key2.builtIn),
         "the keys' names"},
        {kSettingsPage, "At a glance", "the " + countWord(kSettingSpecs.size()) + " settings",
         "the settings table"},
        {kSettingsPage, "At a glance",
         std::to_string(key1.builtIn) + " is " + checker::keyName(key1.builtIn) + ", " +
             std::to_string(key2.builtIn) + " is " + checker::keyName(key2.builtIn),
         "the keys' names"},
        {kSettingsPage, "At a glance", "`DropKey1 = " + std::to_string(key1.builtIn) + "`",
         "DropKey1"},
        {kRulesPage, "", "(" + low + " and " + high + " unless you change them)",
         "AmmoMin and AmmoMax"},
        {kRulesPage, "", times(listed) + " as much for the listed weapons",
         "a listed weapon's supply"},
        {kRulesPage, "", times(doubled) + " as much for peds of one kind", "the doubled kind"},
        {kRulesPage, "", times(both) + " for both", "a listed weapon on the doubled kind"},
        {kRulesPage, "", "gets " + resupplies + " new supply for it", "a rider's resupplies"},
        {kRulesPage, "", "again every " + std::to_string(wait) + " ms", "the hot-key's wait"},
        {kRulesPage, "", "in the first " + std::to_string(wait) + " ms", "the hot-key's wait"},
    };
    for (const Figure& figure : figures) {
        const std::string page = readBytes(figure.page);
        const std::string text =
            singleSpaced(figure.section.empty() ? page : section(page, figure.section));
        EXPECT_NE(text.find(figure.said), std::string::npos)
            << fs::path(figure.page).filename() << " does not say \"" << figure.said << "\", as "
            << figure.owner << " gives it";
    }
}

// The ped ledger's entry is the size the performance page gives: a field
// that pads it out to 16 bytes is then a decision, the page's too.
TEST(Docs, ALedgerEntryIsTheReadmes12Bytes) {
    constexpr std::size_t kEntryBytes = 12;
    EXPECT_EQ(sizeof(LedgerEntry), kEntryBytes);
    const std::string readme = singleSpaced(readBytes(FLINTCACHE_DOCS "/performance.md"));
    EXPECT_NE(readme.find("Entries (" + std::to_string(kEntryBytes) + " bytes)"), std::string::npos)
        << "docs/performance.md no longer gives a ledger entry's size as " << kEntryBytes
        << " bytes";
}

}  // namespace
