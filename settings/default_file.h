// Writing the default settings file when the game folder has none.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "settings/settings_file.h"

// The default file's document: every setting with its value here, in the
// table's order, and the list of key codes at the end of the key codes'
// section.
void fillDefaultDocument(IniDocument& ini, const SettingValues& values);

// SimpleIni ends its own lines with the platform's newline, which is a lone
// LF outside Windows. The file's lines end in CR LF everywhere, while the LF
// bytes inside values (the key-code reference) stay single: only the
// library's separate newline writes are turned into CR LF.
template <typename Put>
class CrLfWriter final : public IniDocument::OutputWriter {
  public:
    explicit CrLfWriter(Put put) : put_(put) {}
    void Write(const char* text) override {
        put_(std::strcmp(text, SI_NEWLINE_A) == 0 ? "\r\n" : text);
    }

  private:
    Put put_;
};

// The bytes writeDefaultFile writes for these values: with the built-in ones,
// the default file as the release carries it.
inline std::string defaultFileText(const SettingValues& values = builtInValues()) {
    IniDocument ini;
    fillDefaultDocument(ini, values);
    std::string text;
    CrLfWriter writer([&text](const char* piece) { text += piece; });
    ini.Save(writer);
    return text;
}

// Writes the settings as they stand, with the key-code reference, to
// `settingsPath`, whose folder part is `folderLength` characters. The file
// appears whole or not at all, and never over one that appeared meanwhile.
void writeDefaultFile(const platform::PathChar (&settingsPath)[kMaxPath], std::size_t folderLength);
