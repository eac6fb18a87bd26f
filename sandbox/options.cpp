/*
 * Turns the command line into Options and back into arguments for a copy of the program.
 * parseOptions walks the arguments once, with a small lambda that takes an option's value and
 * steps over it, and stops at the first mistake with one line in error. optionArguments is its
 * counterpart for launching: an option added to one that should reach the copy has to be added to
 * the other as well.
 */
#include "sandbox/options.h"

#include <charconv>
#include <limits>
#include <utility>

#include "sandbox/scenario.h"
#include "text/quoted.h"

namespace sandbox {

const char* const kUsage =
    "usage: flintcache-sandbox [options]\n"
    "Runs flintcache against a simulated street and reports what it did to each ped.\n"
    "\n"
    "  --scenario FILE.json  the world to simulate (default: the built-in busy street)\n"
    "  --frames N            frames to run, 0 to 100000000 (default: the scenario's,\n"
    "                        else 600, 10.02 s at 16.7 ms a frame)\n"
    "  --seed S              seed of the game's random ammunition amounts, 0 to\n"
    "                        18446744073709551615 (default: the scenario's, else 1)\n"
    "  --settings FILE       a kvr.flintcache.ini to start from, in place of the scene's\n"
    "                        settings (default: the scene's; a scene without settings\n"
    "                        starts with none, so the plug-in writes its default file)\n"
    "  --trace FILE.jsonl    write every host and native call, one JSON object a line\n"
    "  --plot FILE.svg       draw the rounds of each looked-after ped's first weapon\n"
    "                        over time, with supply, resupply and drop markers\n"
    "  --native              run the plug-in's code linked into this program instead of\n"
    "                        the real flintcache.asi under wine (fast, for long runs)\n"
    "  --help, -h            this text\n"
    "\n"
    "Exit codes (any other is wine's own, when it could not start, say):\n"
    "  0    the run ended and its report is printed, or --help printed the usage\n"
    "  1    the wine run: the plug-in did not load, register or unregister as the\n"
    "       game expects, or its clock and keyboard could not be reached; or the\n"
    "       sandbox stopped at what it did not foresee (\"error: the sandbox\n"
    "       stopped: ...\")\n"
    "  2    a wrong option or file, a missing Windows build or cmake/wine-run.sh,\n"
    "       wine not on the PATH, a temporary folder the run cannot make or write\n"
    "       its game folder in (TMPDIR for the native run, the Windows one for\n"
    "       the wine run), or a trace or plot that could not be written whole:\n"
    "       one line says which and what to do\n"
    "  70   the wine run: the plug-in's script returned, which it never does\n"
    "  130  Ctrl+C (SIGINT) stopped the run: no report, and its temporary game\n"
    "       folder is removed; the native run stops after the frame at hand and\n"
    "       ends by the signal, which a shell shows as 130\n"
    "  143  SIGTERM stopped the run: the native run as for Ctrl+C; wine passes\n"
    "       SIGTERM on to no program, so it ends the wine run at once and its\n"
    "       folder in the wine prefix's temporary folder stays\n";

namespace {

// True only if the whole text is one number that fits T. from_chars takes no leading space or plus
// sign, "12x" stops before the end, and a number too large for T reports an error.
template <typename T>
bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && stop == end;
}

// The options that name a file or folder, and where each goes.
std::string Options::*pathOption(const std::string& arg) {
    // Pointers to members, not to fields of one object, so that the table can be static and the
    // caller applies the result to its own Options.
    static const std::pair<const char*, std::string Options::*> paths[] = {
        {"--scenario", &Options::scenarioFile},
        {"--settings", &Options::settingsFile},
        {"--trace", &Options::traceFile},
        {"--plot", &Options::plotFile},
#ifndef _WIN32
        {"--windows-build", &Options::windowsBuild},
#endif
    };
    for (const auto& [name, member] : paths) {
        if (arg == name) {
            return member;
        }
    }
    // A null member pointer counts as false, which sends parseOptions on to its next branch.
    return nullptr;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The next argument, unless it is missing, empty or another option (a
        // forgotten value would otherwise take the next option as a file name).
        auto value = [&](std::string& out) {
            // Only a leading double dash marks another option here. A single one passes, so
            // "--frames -5" reaches the range message below instead of being told that a value is
            // missing. A file whose name starts with two dashes has to be given as ./--name.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = arg + " needs a value";
                return false;
            }
            // Moving i here keeps the loop from reading the value as an argument of its own.
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a mistake further along the line is still refused.
            options.help = true;
        } else if (arg == "--native") {
            options.native = true;
#ifdef _WIN32
        } else if (arg == "--in-place") {
            options.inPlace = true;
#endif
        } else if (std::string Options::*path = pathOption(arg)) {
            // Writes straight into the field, so an option given twice keeps its last value.
            if (!value(options.*path)) {
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            std::int32_t frames = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            // parseNumber has to come first: a number beyond 32 bits, such as 99999999999, fails
            // there and leaves frames at 0, which the range tests alone would accept.
            if (!parseNumber(text, frames) || frames < 0 || frames > kMostFrames) {
                error = "--frames wants a whole number of frames from 0 to " +
                        std::to_string(kMostFrames) + ", not " + quoted(text);
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            // No test for a sign is needed, as from_chars refuses a minus for an unsigned type.
            if (!parseNumber(text, seed)) {
                error = "--seed wants a whole number from 0 to " +
                        std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not " +
                        quoted(text);
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg.rfind("-", 0) == 0) {
            // Stands after the known options, so -h and the double-dash names have been matched by
            // now.
            error = "unknown option " + quoted(arg);
            return std::nullopt;
        } else {
            error = "unexpected " + quoted(arg) + ": every value follows its option (--scenario " +
                    "FILE.json, say)";
            return std::nullopt;
        }
    }
    return options;
}

// Leaves out native, inPlace, windowsBuild and help, which are settled in this process; the
// Windows launch puts --in-place in front by itself.
std::vector<std::string> optionArguments(const Options& options) {
    std::vector<std::string> args;
    if (!options.scenarioFile.empty()) {
        args.insert(args.end(), {"--scenario", options.scenarioFile});
    }
    // Asks whether a number was given, not whether it is nonzero: --frames 0 is passed on, while
    // an unset count stays unset, so that the copy takes its own default.
    if (options.frames) {
        args.insert(args.end(), {"--frames", std::to_string(*options.frames)});
    }
    if (options.seed) {
        args.insert(args.end(), {"--seed", std::to_string(*options.seed)});
    }
    if (!options.settingsFile.empty()) {
        args.insert(args.end(), {"--settings", options.settingsFile});
    }
    if (!options.traceFile.empty()) {
        args.insert(args.end(), {"--trace", options.traceFile});
    }
    if (!options.plotFile.empty()) {
        args.insert(args.end(), {"--plot", options.plotFile});
    }
    return args;
}

}  // namespace sandbox
