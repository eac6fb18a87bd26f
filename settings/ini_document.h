// The INI library as flintcache uses it: narrow characters, no code-page
// conversion, the library's default settings. Every reader and writer of the
// settings file includes it from here, so that all of them parse alike.
#pragma once

// The library's member functions are templates defined only where this is
// set, so every user of the document sets it.
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>

using IniDocument = CSimpleIniA;
