# The player's README.txt for the release zip, from packaging/README.txt.in:
# the version; the rules, the settings, the troubleshooting and the checker
# from the fragments that README.md carries too (packaging/*.md), as plain
# text; the listed weapons' names from the plug-in's own table; this
# version's entry of CHANGELOG.md; the zip's files, from
# packaging/zip_files.tsv; and the settings lines the default file begins
# with.
include(${CMAKE_SOURCE_DIR}/cmake/ZipFiles.cmake)
set(_changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
set(_weapon_table ${CMAKE_SOURCE_DIR}/peds/weapon_list.h)
set(_fragments ${CMAKE_SOURCE_DIR}/packaging/rules.md ${CMAKE_SOURCE_DIR}/packaging/settings.md
    ${CMAKE_SOURCE_DIR}/packaging/troubleshooting.md ${CMAKE_SOURCE_DIR}/packaging/checker.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog} ${_weapon_table}
             ${_fragments} ${CMAKE_SOURCE_DIR}/packaging/README.txt.in
             ${CMAKE_SOURCE_DIR}/packaging/zip_files.tsv
             ${CMAKE_SOURCE_DIR}/packaging/kvr.flintcache.ini)

# A fragment of Markdown as plain text: no code marks, no emphasis, links as
# their text, and no lines that only mark what scripts/texts.sh makes.
function(flintcache_plain_text fragment out)
    file(READ ${CMAKE_SOURCE_DIR}/packaging/${fragment} text)
    string(REGEX REPLACE "<!-- [^\n]* -->\n" "" text "${text}")
    string(REPLACE "`" "" text "${text}")
    string(REPLACE "**" "" text "${text}")
    string(REGEX REPLACE "\\[([^]]+)\\]\\([^)]+\\)" "\\1" text "${text}")
    string(STRIP "${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
flintcache_plain_text(rules.md RULES)
flintcache_plain_text(settings.md SETTINGS_RULES)
flintcache_plain_text(troubleshooting.md TROUBLESHOOTING)
flintcache_plain_text(checker.md CHECKER)
string(LENGTH "flintcache ${PROJECT_VERSION} for Red Dead Redemption 2" _title_length)
string(REPEAT "=" ${_title_length} TITLE_RULE)

# This version's entry: from its heading to the next one.
file(READ ${_changelog} _text)
string(FIND "${_text}" "\n## [${PROJECT_VERSION}]" _start)
if(_start EQUAL -1)
    message(FATAL_ERROR "CHANGELOG.md has no entry for version ${PROJECT_VERSION}")
endif()
math(EXPR _start "${_start} + 1")
string(SUBSTRING "${_text}" ${_start} -1 _entry)
string(FIND "${_entry}" "\n## " _end)
if(NOT _end EQUAL -1)
    string(SUBSTRING "${_entry}" 0 ${_end} _entry)
endif()
# Plain text: "## [1.0.0] - date" reads "1.0.0 - date", "### Added" reads "Added:".
string(REGEX REPLACE "^## \\[([^]]+)\\]" "\\1" _entry "${_entry}")
string(REGEX REPLACE "\n### ([^\n]+)" "\n\\1:" _entry "${_entry}")
string(REPLACE "`" "" _entry "${_entry}")
string(STRIP "${_entry}" CHANGELOG_ENTRY)

# The listed weapons' names, a few to a line.
file(STRINGS ${_weapon_table} _rows REGEX "^ *{0x[0-9A-F]+, (\"[A-Z0-9_]+\"|{})},")
set(LISTED_WEAPONS "")
set(_line "")
foreach(_row IN LISTS _rows)
    if(_row MATCHES "\"([A-Z0-9_]+)\"")
        set(_name "${CMAKE_MATCH_1}")
    elseif(_row MATCHES "{(0x[0-9A-F]+), {}}")
        set(_name "one weapon whose name is not public (${CMAKE_MATCH_1})")
    endif()
    string(LENGTH "${_line}, ${_name}" _length)
    if(_line STREQUAL "")
        set(_line "${_name}")
    elseif(_length GREATER 76)
        string(APPEND LISTED_WEAPONS "  ${_line},\n")
        set(_line "${_name}")
    else()
        string(APPEND _line ", ${_name}")
    endif()
endforeach()
string(APPEND LISTED_WEAPONS "  ${_line}.")
list(LENGTH _rows _count)
if(NOT _count EQUAL 51)
    message(FATAL_ERROR "found ${_count} listed weapons in ${_weapon_table}, not 51")
endif()

# The zip's files, one "- name: what" each, folded at 78 columns.
flintcache_zip_files(${CMAKE_SOURCE_DIR} _zip_names _zip_whats)
set(ZIP_FILES "")
foreach(_name _what IN ZIP_LISTS _zip_names _zip_whats)
    string(REPLACE " " ";" _words "- ${_name}: ${_what}")
    set(_line "")
    foreach(_word IN LISTS _words)
        string(LENGTH "${_line} ${_word}" _length)
        if(_line STREQUAL "")
            set(_line "${_word}")
        elseif(_length GREATER 78)
            string(APPEND ZIP_FILES "${_line}\n")
            set(_line "  ${_word}")
        else()
            string(APPEND _line " ${_word}")
        endif()
    endforeach()
    string(APPEND ZIP_FILES "${_line}\n")
endforeach()
string(REGEX REPLACE "\n$" "" ZIP_FILES "${ZIP_FILES}")
flintcache_zip_name_made_from(sums SUMS_FILE)
flintcache_zip_name_made_from(source:packaging/kvr.flintcache.ini SETTINGS_EXAMPLE)

# The settings lines the default file begins with: every line before its
# list of key codes, blank ones included.
file(READ ${CMAKE_SOURCE_DIR}/packaging/kvr.flintcache.ini _default)
string(REPLACE "\r" "" _default "${_default}")
string(FIND "${_default}" "\n;" _list)
if(_list EQUAL -1)
    message(FATAL_ERROR "packaging/kvr.flintcache.ini has no list of key codes")
endif()
string(SUBSTRING "${_default}" 0 ${_list} DEFAULT_SETTINGS_LINES)
flintcache_zip_name_made_from(source:LICENSE LICENCE_FILE)
flintcache_zip_name_made_from(build:THIRD-PARTY-NOTICES.txt NOTICES_FILE)

configure_file(${CMAKE_SOURCE_DIR}/packaging/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)
