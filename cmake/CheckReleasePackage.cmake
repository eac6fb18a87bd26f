cmake_policy(SET CMP0007 NEW)
# Checks what a player downloads, as the build made it: the zip holds, at its
# root, exactly the files of packaging/zip_files.tsv in its order, every one
# named so that no other mod's file has its name; the default settings file
# byte for byte as the plug-in writes it, the repository's licence, the
# player's readme with this version's changelog entry and the list of the
# files, and the sums of all the others, which match; the sum beside the zip
# matches the zip; and the version is the same everywhere a player can read
# it, the binaries naming the licence's file.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -P CheckReleasePackage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ZipFiles.cmake)
set(failures "")
set(zip ${BUILD_DIR}/flintcache-${VERSION}.zip)
if(NOT EXISTS ${zip})
    message(FATAL_ERROR "no ${zip}: build the windows preset first")
endif()

# The entries, in their order in the zip.
execute_process(COMMAND unzip -Z1 ${zip} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "unzip cannot list ${zip}")
endif()
string(REPLACE "\n" ";" entries "${listing}")
list(REMOVE_ITEM entries "")
flintcache_zip_files(${SOURCE_DIR} expected whats)
if(NOT entries STREQUAL expected)
    list(JOIN entries ", " held)
    list(JOIN expected ", " listed)
    message(FATAL_ERROR "the zip holds [${held}], expected [${listed}] in that order, as "
                        "packaging/zip_files.tsv lists them")
endif()
# Checked apart from the table, so that a name added to it cannot land
# beside another mod's README.txt either.
set(foreign "")
foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^flintcache[^/\\\\]*$")
        list(APPEND foreign ${entry})
    endif()
endforeach()
if(foreign)
    list(JOIN foreign ", " foreign)
    message(FATAL_ERROR "the zip holds ${foreign}: every file must lie at its root with a name "
                        "that begins with flintcache, or it may meet another mod's file or the "
                        "player's kvr.flintcache.ini")
endif()

set(unpacked ${BUILD_DIR}/package-check)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND unzip -q ${zip} -d ${unpacked} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "unzip cannot unpack ${zip}")
endif()

# What each entry should be, found by what the build makes it from.
flintcache_zip_name_made_from(source:packaging/kvr.flintcache.ini settings_name)
flintcache_zip_name_made_from(source:LICENSE licence_name)
flintcache_zip_name_made_from(build:README.txt readme_name)
flintcache_zip_name_made_from(sums sums_name)
flintcache_zip_name_made_from(build:THIRD-PARTY-NOTICES.txt notices_name)

# The plug-in's own default file is checked against the same bytes, in the
# unit tests and under wine.
file(SHA256 ${unpacked}/${settings_name} packaged)
file(SHA256 ${SOURCE_DIR}/packaging/kvr.flintcache.ini written)
if(NOT packaged STREQUAL written)
    list(APPEND failures "the zip's ${settings_name} is not packaging/kvr.flintcache.ini, the "
                         "bytes the plug-in writes")
endif()
file(SHA256 ${unpacked}/${licence_name} packaged)
file(SHA256 ${SOURCE_DIR}/LICENSE licence)
if(NOT packaged STREQUAL licence)
    list(APPEND failures "${licence_name} is not the repository's LICENSE")
endif()

# Every other file's sum inside, in the zip's order, as sha256sum -c reads
# them; and the zip's beside it.
file(STRINGS ${unpacked}/${sums_name} sums)
set(summed "")
foreach(line IN LISTS sums)
    if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
        list(APPEND failures "${sums_name} has a line \"${line}\"")
        continue()
    endif()
    file(SHA256 ${unpacked}/${CMAKE_MATCH_2} sum)
    if(NOT sum STREQUAL CMAKE_MATCH_1)
        list(APPEND failures "${sums_name} gives ${CMAKE_MATCH_2} another sum")
    endif()
    list(APPEND summed ${CMAKE_MATCH_2})
endforeach()
set(others ${expected})
list(REMOVE_ITEM others ${sums_name})
if(NOT summed STREQUAL others)
    list(JOIN summed ", " summed)
    list(JOIN others ", " others)
    list(APPEND failures "${sums_name} sums [${summed}], not [${others}]")
endif()
file(SHA256 ${zip} sum)
if(NOT EXISTS ${zip}.sha256)
    list(APPEND failures "no flintcache-${VERSION}.zip.sha256 beside the zip")
else()
    file(READ ${zip}.sha256 beside)
    if(NOT beside STREQUAL "${sum}  flintcache-${VERSION}.zip\n")
        list(APPEND failures "flintcache-${VERSION}.zip.sha256 does not give the zip's sum")
    endif()
endif()

# One version everywhere: the zip's name (above), the changelog's newest
# entry, the player's readme, and both binaries' version resources.
file(READ ${SOURCE_DIR}/CHANGELOG.md changelog)
string(REGEX MATCH "\n## \\[[0-9][^]]*\\] - [0-9-]+" heading "${changelog}")
string(REGEX REPLACE "\n## \\[([^]]+)\\]" "\\1" heading "${heading}")
if(NOT heading MATCHES "^${VERSION} - ")
    list(APPEND failures "the newest CHANGELOG.md entry is \"${heading}\", not ${VERSION}")
endif()
file(READ ${unpacked}/${readme_name} readme)
if(NOT readme MATCHES "^flintcache ${VERSION} for Red Dead Redemption 2\n")
    list(APPEND failures "${readme_name} does not begin with this version")
endif()
string(FIND "${readme}" "What is new\n-----------\n${heading}\n" at)
if(at EQUAL -1)
    list(APPEND failures "${readme_name} does not carry the changelog entry \"${heading}\"")
endif()
foreach(section "Install" "Troubleshooting" "Checking a download" "Licence")
    string(FIND "${readme}" "\n${section}\n" at)
    if(at EQUAL -1)
        list(APPEND failures "${readme_name} has no \"${section}\" section")
    endif()
endforeach()
# The list of the files, each line "- name: what", folded lines indented.
string(REPLACE "\n  " " " unfolded "${readme}")
foreach(name what IN ZIP_LISTS expected whats)
    string(FIND "${unfolded}" "\n- ${name}: ${what}\n" at)
    if(at EQUAL -1)
        list(APPEND failures "${readme_name} does not list \"${name}: ${what}\"")
    endif()
endforeach()
# Names the zip had before, which other mods' zips have too: a text that
# tells a player to look for one would send them to another mod's file. The
# changelog's entries may still tell of them.
string(FIND "${readme}" "\nWhat is new\n" at)
string(SUBSTRING "${readme}" 0 ${at} guide)
foreach(old README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt SHA256SUMS)
    string(REPLACE "." "\\." pattern "${old}")
    string(REGEX MATCH "(^|[^-A-Za-z.])${pattern}" hit "${guide}")
    if(NOT hit STREQUAL "")
        list(APPEND failures "${readme_name} names ${old}, which the zip does not hold")
    endif()
endforeach()
function(utf16 text out)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    set(${out} ${hex} PARENT_SCOPE)
endfunction()
utf16("${VERSION}" version16)
utf16("see ${licence_name}." licence16)
foreach(made_from target:flintcache target:flintcache-check)
    flintcache_zip_name_made_from(${made_from} binary)
    file(READ ${unpacked}/${binary} bytes HEX)
    foreach(key FileVersion ProductVersion)
        # A version resource string: its key, zero padding, its value.
        utf16("${key}" key16)
        if(NOT bytes MATCHES "${key16}(0000)+${version16}0000")
            list(APPEND failures "${binary}'s ${key} is not ${VERSION}")
        endif()
    endforeach()
    utf16("LegalCopyright" key16)
    if(NOT bytes MATCHES "${key16}(0000)+([2-7][0-9a-f]00)*${licence16}0000")
        list(APPEND failures "${binary}'s LegalCopyright does not end \"see ${licence_name}.\"")
    endif()
endforeach()

file(READ ${unpacked}/${notices_name} notices)
string(FIND "${notices}" "see ${licence_name}.\n" at)
if(at EQUAL -1)
    list(APPEND failures "${notices_name} does not send the reader to ${licence_name}")
endif()

if(failures)
    string(REPLACE ";" "\n  " failures "${failures}")
    message(FATAL_ERROR "the release:\n  ${failures}")
endif()
list(JOIN entries ", " held)
message(STATUS "${zip}: ${held}; version ${VERSION} throughout; ${readme_name} carries "
               "\"${heading}\"")
