#include "checker/key_names.h"

#include <algorithm>
#include <array>

namespace checker {
namespace {

struct NamedKey {
    std::int32_t code;
    const char* name;
};

// Keys whose code does not follow from a letter, digit or function number.
// The punctuation keys are named as on a US keyboard; other layouts put
// other characters on them.
constexpr std::array<NamedKey, 53> kNamedKeys = {{
    {0x01, "left mouse button"},
    {0x02, "right mouse button"},
    {0x04, "middle mouse button"},
    {0x05, "mouse button X1"},
    {0x06, "mouse button X2"},
    {0x08, "Backspace"},
    {0x09, "Tab"},
    {0x0D, "Enter"},
    {0x10, "Shift"},
    {0x11, "Ctrl"},
    {0x12, "Alt"},
    {0x13, "Pause"},
    {0x14, "Caps Lock"},
    {0x1B, "Esc"},
    {0x20, "Space"},
    {0x21, "Page Up"},
    {0x22, "Page Down"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left arrow"},
    {0x26, "Up arrow"},
    {0x27, "Right arrow"},
    {0x28, "Down arrow"},
    {0x2C, "Print Screen"},
    {0x2D, "Insert"},
    {0x2E, "Delete"},
    {0x5B, "left Windows key"},
    {0x5C, "right Windows key"},
    {0x5D, "Menu key"},
    {0x6A, "Numpad *"},
    {0x6B, "Numpad +"},
    {0x6D, "Numpad -"},
    {0x6E, "Numpad ."},
    {0x6F, "Numpad /"},
    {0x90, "Num Lock"},
    {0x91, "Scroll Lock"},
    {0xA0, "left Shift"},
    {0xA1, "right Shift"},
    {0xA2, "left Ctrl"},
    {0xA3, "right Ctrl"},
    {0xA4, "left Alt"},
    {0xA5, "right Alt"},
    {0xBA, "; (US layout)"},
    {0xBB, "= (US layout)"},
    {0xBC, ", (US layout)"},
    {0xBD, "- (US layout)"},
    {0xBE, ". (US layout)"},
    {0xBF, "/ (US layout)"},
    {0xC0, "` (US layout)"},
    {0xDB, "[ (US layout)"},
    {0xDC, "\\ (US layout)"},
    {0xDD, "] (US layout)"},
    {0xDE, "' (US layout)"},
}};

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

}  // namespace checker
