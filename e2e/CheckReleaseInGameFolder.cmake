cmake_policy(VERSION 3.25)
# The release zip unpacked as a player does it, whole and overwriting
# everything, into a game folder that already holds another mod's readme,
# licence, notices and sums: those stay as they were, the folder gains
# exactly the zip's files, and the unpacked flintcache-check.exe, run there
# under wine, finds the install in order and says each line below.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -P CheckReleaseInGameFolder.cmake
include(${SOURCE_DIR}/cmake/ZipFiles.cmake)
include(${SOURCE_DIR}/cmake/ReleaseTime.cmake)

# What the checker must say, each a whole line of its report; the lines for
# the zip's other files join them below.
set(expected_lines
    "  ok    ASI loader: dinput8.dll (the one ScriptHookRDR2 comes with)"
    "  ok    flintcache.asi ${VERSION}.0 beside RDR2.exe"
    "  ok    it is there, and flintcache can read it"
    "  ok    AmmoMin = 10, from line 2 under [Settings]"
    "  ok    AmmoMax = 30, from line 3 under [Settings]"
    "  ok    DropKey1 = 164 (left Alt), from line 7 under [Keyboard]"
    "  ok    DropKey2 = 88 (X), from line 8 under [Keyboard]"
    "Nothing needs your attention: as far as this checker can tell, flintcache will run as set here.")

set(zip ${BUILD_DIR}/flintcache-${VERSION}.zip)
if(NOT EXISTS ${zip})
    message(FATAL_ERROR "no ${zip}: build the windows preset first")
endif()
set(top ${BUILD_DIR}/release-in-game-folder)
set(game "${top}/Red Dead Redemption 2")
file(REMOVE_RECURSE "${top}")
file(MAKE_DIRECTORY "${game}")
foreach(stand_in RDR2.exe ScriptHookRDR2.dll)
    file(COPY_FILE ${BUILD_DIR}/stand-ins/${stand_in} "${game}/${stand_in}")
endforeach()
file(COPY_FILE ${BUILD_DIR}/stand-ins/ScriptHookRDR2.dll "${game}/dinput8.dll")

# Another mod's files, under the names mods' zips commonly use.
set(others README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt SHA256SUMS)
foreach(other IN LISTS others)
    file(WRITE "${game}/${other}" "another mod's ${other}\r\n")
    file(SHA256 "${game}/${other}" sum_${other})
endforeach()
file(GLOB before RELATIVE "${game}" "${game}/*")

set(failures "")
# -o: every question of overwriting answered yes.
execute_process(COMMAND unzip -o -q ${zip} -d "${game}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "unzip cannot unpack ${zip} into ${game}")
endif()

foreach(other IN LISTS others)
    file(SHA256 "${game}/${other}" sum)
    if(NOT sum STREQUAL sum_${other})
        list(APPEND failures "the other mod's ${other} changed when the zip was unpacked")
    endif()
endforeach()

flintcache_zip_files(${SOURCE_DIR} zip_names zip_whats)
# The checker lists each of the zip's files beside RDR2.exe, with what it is;
# the plug-in and the settings file have lines of their own above.
foreach(name what IN ZIP_LISTS zip_names zip_whats)
    if(NOT name MATCHES "\\.(asi|ini)$")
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

# Every file as the checker finds it, to see that it leaves them so.
function(folder_sums out)
    file(GLOB files RELATIVE "${game}" "${game}/*")
    list(SORT files)
    set(sums "")
    foreach(name IN LISTS files)
        file(SHA256 "${game}/${name}" sum)
        list(APPEND sums "${name} ${sum}")
    endforeach()
    set(${out} "${sums}" PARENT_SCOPE)
endfunction()
folder_sums(unpacked)

execute_process(COMMAND ${SOURCE_DIR}/cmake/wine-run.sh "${game}/flintcache-check.exe"
                WORKING_DIRECTORY "${game}" INPUT_FILE /dev/null TIMEOUT 240
                OUTPUT_VARIABLE said ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "\r\n" "\n" said "${said}")
if(NOT rc EQUAL 0)
    flintcache_escaped("${err}" err)
    list(APPEND failures "flintcache-check.exe ended with ${rc}, not 0: ${err}")
endif()
foreach(line IN LISTS expected_lines)
    string(FIND "\n${said}\n" "\n${line}\n" at)
    if(at EQUAL -1)
        list(APPEND failures "flintcache-check.exe did not say \"${line}\"")
    endif()
endforeach()
folder_sums(checked)
if(NOT checked STREQUAL unpacked)
    list(APPEND failures "flintcache-check.exe changed the game folder")
endif()

if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "the release in a game folder:\n  ${failures}\nflintcache-check.exe said:\n${said}")
endif()
file(REMOVE_RECURSE "${top}")
list(LENGTH expected_lines count)
list(JOIN others ", " others)
message(STATUS "unpacked over another mod's ${others}, which stayed as they were; "
               "flintcache-check.exe said the ${count} lines it should, with exit code 0")
