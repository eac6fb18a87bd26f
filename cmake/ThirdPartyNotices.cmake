# Writes THIRD-PARTY-NOTICES.txt from the table in packaging/third_party.cmake:
# each library with the version built in and its copyright file, as the
# Debian package it comes from has it, word for word.
# Usage: cmake -DSOURCE_DIR=... -DVERSION=... -DLICENCE_FILE=... -DOUTPUT=...
#              -P ThirdPartyNotices.cmake
include(${SOURCE_DIR}/packaging/third_party.cmake)

set(rule "--------------------------------------------------------------------------------")
set(text "Third-party notices for flintcache ${VERSION}
${rule}

flintcache.asi and flintcache-check.exe hold code from the libraries below:
header-only libraries compiled into them, and the C and C++ runtime that the
cross compiler links into them. Each is listed with the version built in and
its copyright and licence, as the Debian package it was built from gives them
in /usr/share/doc/<package>/copyright.

flintcache itself is under the MIT licence: see ${LICENCE_FILE}.
")
foreach(row IN LISTS FLINTCACHE_THIRD_PARTY)
    string(REGEX MATCH "^([^=]+)=(.+)$" _ "${row}")
    set(name "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" packages "${CMAKE_MATCH_2}")
    list(GET packages 0 package)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
                    OUTPUT_VARIABLE version RESULT_VARIABLE rc ERROR_QUIET)
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT rc EQUAL 0 OR NOT EXISTS ${copyright})
        message(FATAL_ERROR "${name}: the Debian package ${package} or its ${copyright} is "
                            "missing: run scripts/setup.sh")
    endif()
    file(READ ${copyright} notice)
    string(APPEND text "\n${rule}\n${name}, version ${version}\n")
    string(APPEND text "(Debian package ${package}, ${copyright})\n${rule}\n\n${notice}")
endforeach()
file(WRITE ${OUTPUT} "${text}")
