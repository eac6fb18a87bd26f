// flintcache-texts: makes the parts of the texts that the tables decide,
// and the front page's copy of "In short".
//
//   flintcache-texts SOURCE-DIR           writes them
//   flintcache-texts SOURCE-DIR --check   says which are stale, changing nothing
//
// A part is marked in its file by two lines: "<!-- made by scripts/texts.sh:
// NAME -->" and "<!-- end of NAME -->". Exit code: 1 when --check finds a
// stale text, 2 for a usage error or a file that cannot be read or written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "settings/default_file.h"
#include "settings/settings_table.h"
#include "text/wording.h"
#include "tools/settings_texts.h"

namespace {

namespace fs = std::filesystem;

struct Region {
    std::string name;
    std::string text;
};

struct Made {
    std::string file;  // relative to the source folder
    std::vector<Region> regions = {};
    std::string whole = {};  // when the whole file is made
    bool isWhole = false;
};

bool readText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string startMarker(const std::string& name) {
    return "<!-- made by scripts/texts.sh: " + name + " -->\n";
}
std::string endMarker(const std::string& name) {
    return "<!-- end of " + name + " -->\n";
}

// `text` with the region's lines between its markers replaced; false when
// it has no such region.
bool replaced(std::string& text, const Region& region) {
    const std::string start = startMarker(region.name);
    const std::size_t from = text.find(start);
    if (from == std::string::npos) {
        return false;
    }
    const std::size_t inside = from + start.size();
    const std::size_t to = text.find(endMarker(region.name), inside);
    if (to == std::string::npos) {
        return false;
    }
    text.replace(inside, to - inside, region.text);
    return true;
}

// The file's text as it must be, made from `current`.
bool madeText(const Made& made, const std::string& current, std::string& out, std::string& error) {
    if (made.isWhole) {
        out = made.whole;
        return true;
    }
    out = current;
    for (const Region& region : made.regions) {
        if (!replaced(out, region)) {
            error = made.file + " has no part \"" + region.name + "\": it needs the lines " +
                    startMarker(region.name).substr(0, startMarker(region.name).size() - 1) +
                    " and " + endMarker(region.name).substr(0, endMarker(region.name).size() - 1);
            return false;
        }
    }
    return true;
}

// The settings a stale text does not name yet, for the message.
std::string missingSettings(const std::string& text) {
    std::vector<std::string> missing;
    for (const SettingSpec& spec : kSettingSpecs) {
        if (text.find(spec.name) == std::string::npos) {
            missing.emplace_back(spec.name);
        }
    }
    std::string out;
    for (const std::string& name : missing) {
        out += (out.empty() ? " (it does not name " : ", ") + name;
    }
    return out.empty() ? out : out + ")";
}

// "four settings" where the table has another count.
std::vector<std::string> wrongCounts(const std::string& file, const std::string& text) {
    static const std::regex counted(
        "\\b(one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|[0-9]+) "
        "(settings|values)\\b",
        std::regex::icase);
    const std::string count = countWord(kSettingSpecs.size());
    std::vector<std::string> wrong;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), counted);
         it != std::sregex_iterator(); ++it) {
        const std::string word = (*it)[1].str();
        if (word != count && word != "two") {  // "two settings": a pair of them
            const auto line = std::count(text.begin(), text.begin() + it->position(), '\n') + 1;
            wrong.push_back(file + ":" + std::to_string(line) + ": \"" + it->str() +
                            "\", but the settings table has " + count + " settings");
        }
    }
    return wrong;
}

std::string fileText(const fs::path& source, const char* relative) {
    std::string text;
    readText(source / relative, text);
    return text;
}

// A page of docs/ without its title, its links made relative to the top
// of the source folder.
std::string pageBody(const fs::path& source, const char* page) {
    const std::string text = fileText(source, page);
    std::size_t at = text.rfind("# ", 0) == 0 ? text.find('\n') : 0;
    while (at < text.size() && text[at] == '\n') {
        ++at;
    }
    static const std::regex beside("\\]\\((?!https?:|#|mailto:)");
    static const std::regex up("\\]\\(docs/\\.\\./");
    const std::string body = at == std::string::npos ? std::string() : text.substr(at);
    return std::regex_replace(std::regex_replace(body, beside, "](docs/"), up, "](");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--check")) {
        std::cerr << "usage: flintcache-texts SOURCE-DIR [--check]\n";
        return 2;
    }
    const fs::path source = args[0];
    const bool check = args.size() == 2;

    std::vector<Made> made = {
        {.file = "packaging/kvr.flintcache.ini", .whole = defaultFileText(), .isWhole = true},
        {.file = "docs/settings.md",
         .regions = {{"the default settings lines", texts::defaultSettingsLines()},
                     {"the settings", texts::settingsTable()},
                     {"the values in each case", texts::valuesInEachCase()},
                     {"no checks", texts::noChecks()}}},
        {.file = "docs/rules.md", .regions = {{"the listed weapons", texts::listedWeapons()}}},
        {.file = "docs/install.md", .regions = {{"the zip's files", texts::zipFiles()}}},
        {.file = "README.md",
         .regions = {{"docs/in-short.md", pageBody(source, "docs/in-short.md")}}},
    };

    int code = 0;
    for (const Made& file : made) {
        std::string current;
        const bool there = readText(source / file.file, current);
        if (!there && !file.isWhole) {
            std::cerr << "error: " << file.file << " cannot be read\n";
            return 2;
        }
        std::string wanted;
        std::string error;
        if (!madeText(file, current, wanted, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
        if (wanted == current) {
            continue;
        }
        if (check) {
            std::cerr << file.file << " is not what scripts/texts.sh makes from the tables"
                      << missingSettings(current) << ": run scripts/texts.sh\n";
            code = 1;
            continue;
        }
        std::ofstream out(source / file.file, std::ios::binary | std::ios::trunc);
        out << wanted;
        if (!out) {
            std::cerr << "error: " << file.file << " cannot be written\n";
            return 2;
        }
        std::cout << "made " << file.file << "\n";
    }
    std::vector<std::string> counted = {"README.md", "CONTRIBUTING.md", "packaging/README.txt.in"};
    for (const fs::directory_entry& page : fs::directory_iterator(source / "docs")) {
        if (page.path().extension() == ".md") {
            counted.push_back("docs/" + page.path().filename().string());
        }
    }
    for (const std::string& file : counted) {
        for (const std::string& wrong : wrongCounts(file, fileText(source, file.c_str()))) {
            std::cerr << wrong << "\n";
            code = 1;
        }
    }
    return code;
}
