cmake_policy(VERSION 3.25)
# The release zip unpacked as a player does it, whole and overwriting
# everything, into a game folder that already holds another mod's readme,
# licence, notices and sums: those stay as they were, the folder gains
# exactly the zip's files, and the unpacked flintcache-check.exe, run there
# under wine, finds the install in order and says each line below.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -P CheckReleaseInGameFolder.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseGameFolder.cmake)

# What the checker must say, each a whole line of its report; the lines for
# the zip's other files join them below. The zip holds no settings file of
# the player's name, so the game's first start writes it.
set(expected_lines
    "  ok    ASI loader: dinput8.dll (by our reading, the one ScriptHookRDR2 comes with)"
    "  ok    flintcache.asi ${VERSION}.0 beside RDR2.exe"
    "  ok    not there yet: flintcache writes the default file at its next start, and uses the built-in values below"
    "  ok    AmmoMin = 10, the built-in value (no settings file)"
    "  ok    DropKey2 = 88 (X), the built-in value (no settings file)"
    "Nothing needs your attention: as far as this checker can tell, flintcache will run as set here.")

set(top ${BUILD_DIR}/release-in-game-folder)
release_game_folder(${top} game)

# Another mod's files, under the names mods' zips commonly use.
set(others README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt SHA256SUMS)
foreach(other IN LISTS others)
    file(WRITE "${game}/${other}" "another mod's ${other}\r\n")
    file(SHA256 "${game}/${other}" sum_${other})
endforeach()
file(GLOB before RELATIVE "${game}" "${game}/*")

set(failures "")
release_unpack("${game}")

foreach(other IN LISTS others)
    file(SHA256 "${game}/${other}" sum)
    if(NOT sum STREQUAL sum_${other})
        list(APPEND failures "the other mod's ${other} changed when the zip was unpacked")
    endif()
endforeach()

flintcache_zip_files(${SOURCE_DIR} zip_names zip_whats)
# The checker lists each of the zip's files beside RDR2.exe, with what it is;
# the plug-in has a line of its own above.
foreach(name what IN ZIP_LISTS zip_names zip_whats)
    if(NOT name MATCHES "\\.asi$")
        list(APPEND expected_lines "  ok    ${name}: ${what}")
    endif()
endforeach()
set(expected_files ${before} ${zip_names})
list(SORT expected_files)
file(GLOB after RELATIVE "${game}" "${game}/*")
list(SORT after)
if(NOT after STREQUAL expected_files)
    list(JOIN after ", " held)
    list(JOIN expected_files ", " expected_files)
    list(APPEND failures "the game folder holds [${held}], not [${expected_files}]")
endif()

release_check("${game}" failures said ${expected_lines})

if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "the release in a game folder:\n  ${failures}\nflintcache-check.exe said:\n${said}")
endif()
file(REMOVE_RECURSE "${top}")
list(LENGTH expected_lines count)
list(JOIN others ", " others)
message(STATUS "unpacked over another mod's ${others}, which stayed as they were; "
               "flintcache-check.exe said the ${count} lines it should, with exit code 0")
