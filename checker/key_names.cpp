#include "checker/key_names.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace checker {
namespace {

struct NamedKey {
    std::int32_t code;
    const char* name;     // as the checker prints it
    const char* windows;  // Windows' name for it, without its "VK_"
    const char* others;   // common short forms, separated by '|'
};

// Keys whose code does not follow from a letter, digit or function number.
// The punctuation keys are named as on a US keyboard; other layouts put
// other characters on them.
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {0x01, "left mouse button", "LBUTTON", "LMB|Mouse1|left mouse"},
    {0x02, "right mouse button", "RBUTTON", "RMB|Mouse2|right mouse"},
    {0x03, "Ctrl+Break", "CANCEL", ""},
    {0x04, "middle mouse button", "MBUTTON", "MMB|Mouse3|middle mouse"},
    {0x05, "mouse button X1", "XBUTTON1", "Mouse4|X1"},
    {0x06, "mouse button X2", "XBUTTON2", "Mouse5|X2"},
    {0x08, "Backspace", "BACK", "Back"},
    {0x09, "Tab", "TAB", ""},
    {0x0C, "Clear", "CLEAR", ""},
    {0x0D, "Enter", "RETURN", "Return"},
    {0x10, "Shift (either)", "SHIFT", "Shift"},
    {0x11, "Ctrl (either)", "CONTROL", "Ctrl|Control"},
    {0x12, "Alt (either)", "MENU", "Alt"},
    {0x13, "Pause", "PAUSE", "Break|Pause Break"},
    {0x14, "Caps Lock", "CAPITAL", "Caps"},
    {0x1B, "Esc", "ESCAPE", "Escape"},
    {0x20, "Space", "SPACE", "Spacebar"},
    {0x21, "Page Up", "PRIOR", "PgUp"},
    {0x22, "Page Down", "NEXT", "PgDn|PgDown"},
    {0x23, "End", "END", ""},
    {0x24, "Home", "HOME", ""},
    {0x25, "Left arrow", "LEFT", "Left"},
    {0x26, "Up arrow", "UP", "Up"},
    {0x27, "Right arrow", "RIGHT", "Right"},
    {0x28, "Down arrow", "DOWN", "Down"},
    {0x2C, "Print Screen", "SNAPSHOT", "PrtSc|PrtScn|PrintScrn"},
    {0x2D, "Insert", "INSERT", "Ins"},
    {0x2E, "Delete", "DELETE", "Del"},
    {0x2F, "Help", "HELP", ""},
    {0x5B, "left Windows key", "LWIN", "LWin|left Windows"},
    {0x5C, "right Windows key", "RWIN", "RWin|right Windows"},
    {0x5D, "Menu key", "APPS", "Menu|Apps|Application"},
    {0x5F, "Sleep", "SLEEP", ""},
    {0x6A, "Numpad *", "MULTIPLY", "Num *|Multiply"},
    {0x6B, "Numpad +", "ADD", "Num +|Add"},
    {0x6D, "Numpad -", "SUBTRACT", "Num -|Subtract"},
    {0x6E, "Numpad .", "DECIMAL", "Num .|Decimal"},
    {0x6F, "Numpad /", "DIVIDE", "Num /|Divide"},
    {0x90, "Num Lock", "NUMLOCK", "NumLk"},
    {0x91, "Scroll Lock", "SCROLL", "ScrLk|Scroll"},
    {0xA0, "left Shift", "LSHIFT", "LShift"},
    {0xA1, "right Shift", "RSHIFT", "RShift"},
    {0xA2, "left Ctrl", "LCONTROL", "LCtrl|LControl|left Control"},
    {0xA3, "right Ctrl", "RCONTROL", "RCtrl|RControl|right Control"},
    {0xA4, "left Alt", "LMENU", "LAlt"},
    {0xA5, "right Alt", "RMENU", "RAlt|AltGr"},
    {0xA6, "Browser Back", "BROWSER_BACK", ""},
    {0xA7, "Browser Forward", "BROWSER_FORWARD", ""},
    {0xA8, "Browser Refresh", "BROWSER_REFRESH", ""},
    {0xA9, "Browser Stop", "BROWSER_STOP", ""},
    {0xAA, "Browser Search", "BROWSER_SEARCH", ""},
    {0xAB, "Browser Favorites", "BROWSER_FAVORITES", ""},
    {0xAC, "Browser Home", "BROWSER_HOME", ""},
    {0xAD, "Volume Mute", "VOLUME_MUTE", "Mute"},
    {0xAE, "Volume Down", "VOLUME_DOWN", ""},
    {0xAF, "Volume Up", "VOLUME_UP", ""},
    {0xB0, "Next Track", "MEDIA_NEXT_TRACK", ""},
    {0xB1, "Previous Track", "MEDIA_PREV_TRACK", ""},
    {0xB2, "Stop Media", "MEDIA_STOP", ""},
    {0xB3, "Play/Pause Media", "MEDIA_PLAY_PAUSE", "Play/Pause"},
    {0xBA, "; (US layout)", "OEM_1", ";|Semicolon"},
    {0xBB, "= (US layout)", "OEM_PLUS", "=|Equals"},
    {0xBC, ", (US layout)", "OEM_COMMA", ",|Comma"},
    {0xBD, "- (US layout)", "OEM_MINUS", "-|Minus"},
    {0xBE, ". (US layout)", "OEM_PERIOD", ".|Period"},
    {0xBF, "/ (US layout)", "OEM_2", "/|Slash"},
    {0xC0, "` (US layout)", "OEM_3", "`|~|Backtick|Tilde"},
    {0xDB, "[ (US layout)", "OEM_4", "["},
    {0xDC, "\\ (US layout)", "OEM_5", "\\|Backslash"},
    {0xDD, "] (US layout)", "OEM_6", "]"},
    {0xDE, "' (US layout)", "OEM_7", "'|Quote|Apostrophe"},
    {0xE2, "key beside left Shift (102-key layouts)", "OEM_102", ""},
});

// The rows of Microsoft's list of virtual-key codes ("Virtual-Key Codes",
// Win32 documentation) that the list shows as reserved, unassigned or
// undefined. Microsoft's Win32 headers and metadata do name constants for
// some of them (0x88 to 0x8F and 0xC3 to 0xDA: navigation and gamepad
// buttons, VK_NAVIGATION_* and VK_GAMEPAD_*), which by our reading no
// keyboard sends. Left out, as a key sends them by our reading: 0xC1 and
// 0xC2, reserved in that list, which are the Brazilian ABNT keys'
// (VK_ABNT_C1 and VK_ABNT_C2 in that metadata). Codes the list gives to a
// key that keyName does not name (0xDF, by our reading a key on UK layouts;
// the IME, launch and OEM keys) are not here either.
struct CodeRange {
    std::int32_t first;
    std::int32_t last;
};
constexpr auto kCodesOfNoKey = std::to_array<CodeRange>({
    {0x07, 0x07},
    {0x0A, 0x0B},
    {0x0E, 0x0F},
    {0x3A, 0x40},
    {0x5E, 0x5E},
    {0x88, 0x8F},
    {0x97, 0x9F},
    {0xB8, 0xB9},
    {0xC3, 0xDA},
    {0xE0, 0xE0},
    {0xE8, 0xE8},
});

// A name as compared: ASCII letters in lower case, without blanks and
// underscores, so that "Page Up", "PAGE_UP" and "pageup" are one name.
std::string folded(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c != ' ' && c != '_' && c != '\t') {
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        }
    }
    return out;
}

bool oneOf(const std::string& typed, std::string_view spellings) {
    while (!spellings.empty()) {
        const std::size_t end = spellings.find('|');
        if (folded(spellings.substr(0, end)) == typed) {
            return true;
        }
        spellings.remove_prefix(end == std::string_view::npos ? spellings.size() : end + 1);
    }
    return false;
}

// A number of one or two digits from `from` to `to` after `prefix`.
std::optional<std::int32_t> numberAfter(const std::string& typed, std::string_view prefix,
                                        std::int32_t from, std::int32_t to) {
    if (typed.size() <= prefix.size() || typed.size() > prefix.size() + 2 ||
        typed.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::int32_t number = 0;
    for (std::size_t i = prefix.size(); i < typed.size(); ++i) {
        if (typed[i] < '0' || typed[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + (typed[i] - '0');
    }
    if (number < from || number > to ||
        (typed.size() == prefix.size() + 2 && typed[prefix.size()] == '0')) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::string keyName(std::int32_t virtualKey) {
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
        return std::string(1, static_cast<char>(virtualKey));
    }
    if (virtualKey >= 0x60 && virtualKey <= 0x69) {
        return "Numpad " + std::to_string(virtualKey - 0x60);
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x87) {
        return "F" + std::to_string(virtualKey - 0x6F);
    }
    const auto found =
        std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                     [virtualKey](const NamedKey& key) { return key.code == virtualKey; });
    return found != kNamedKeys.end() ? found->name : "";
}

bool assignedToNoKey(std::int32_t virtualKey) {
    return std::any_of(kCodesOfNoKey.begin(), kCodesOfNoKey.end(), [virtualKey](CodeRange range) {
        return virtualKey >= range.first && virtualKey <= range.last;
    });
}

std::optional<std::int32_t> keyCodeNamed(const std::string& text) {
    std::string_view typed = text;
    if (typed.size() >= 2 && (typed.front() == '"' || typed.front() == '\'') &&
        typed.back() == typed.front()) {
        typed = typed.substr(1, typed.size() - 2);
    }
    // Windows' names begin with VK_ and are told apart from the others:
    // VK_MENU is Alt, while the Menu key is VK_APPS.
    const bool windows = typed.size() > 3 && folded(typed.substr(0, 2)) == "vk" && typed[2] == '_';
    const std::string name = folded(windows ? typed.substr(3) : typed);
    if (name.size() == 1 &&
        ((name[0] >= 'a' && name[0] <= 'z') || (windows && name[0] >= '0' && name[0] <= '9'))) {
        return name[0] >= 'a' ? name[0] - 'a' + 'A' : name[0];
    }
    if (const auto f = numberAfter(name, "f", 1, 24)) {
        return 0x6F + *f;
    }
    if (const auto digit = numberAfter(name, "numpad", 0, 9)) {
        return 0x60 + *digit;
    }
    if (const auto digit = windows ? std::nullopt : numberAfter(name, "num", 0, 9)) {
        return 0x60 + *digit;
    }
    const auto found = std::find_if(kNamedKeys.begin(), kNamedKeys.end(), [&](const NamedKey& key) {
        return windows ? folded(key.windows) == name
                       : folded(key.name) == name || oneOf(name, key.others);
    });
    return found != kNamedKeys.end() ? std::optional<std::int32_t>(found->code) : std::nullopt;
}

}  // namespace checker
