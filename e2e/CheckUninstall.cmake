cmake_policy(VERSION 3.25)
# An uninstall as the player's readme tells it, in a game folder where the
# zip was unpacked, the settings were edited, and copies of flintcache lie
# where a player may leave them: renamed beside RDR2.exe, in scripts\, and
# in a folder two down. Step 1 runs the unpacked checker, which must name
# each copy; step 2 deletes every file beside RDR2.exe whose name begins
# with flintcache, and the copies it named; step 3 keeps kvr.flintcache.ini.
# Afterwards the build's own checker must find no flintcache anywhere, read
# the edited settings, and another mod's files must be as they were.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -P CheckUninstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseGameFolder.cmake)

set(top ${BUILD_DIR}/uninstall)
release_game_folder(${top} game)
release_unpack("${game}")
file(WRITE "${game}/othermod.asi" "another mod")
file(WRITE "${game}/README.txt" "another mod's readme")
flintcache_zip_name_made_from(source:packaging/kvr.flintcache.ini example)
file(COPY_FILE "${game}/${example}" "${game}/kvr.flintcache.ini")
execute_process(COMMAND sed -i "s/^AmmoMin = 10\r$/AmmoMin = 17\r/" "${game}/kvr.flintcache.ini")
file(SHA256 "${game}/kvr.flintcache.ini" settings_before)
set(copies "ammo.asi" "scripts/flintcache.asi" "mods/flintcache/flintcache.asi")
foreach(copy IN LISTS copies)
    get_filename_component(folder "${game}/${copy}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${game}/flintcache.asi" "${game}/${copy}")
endforeach()

# The checker as a player runs it: its report, whatever its exit code.
function(checker_says program game out)
    execute_process(COMMAND ${SOURCE_DIR}/cmake/wine-run.sh "${program}"
                    WORKING_DIRECTORY "${game}" INPUT_FILE /dev/null TIMEOUT 240
                    OUTPUT_VARIABLE output ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc MATCHES "^[01]$")
        message(FATAL_ERROR "${program} ended with ${rc}: ${err}")
    endif()
    string(REPLACE "\r\n" "\n" output "${output}")
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")
# Step 1: the checker, beside RDR2.exe, names every copy.
checker_says("${game}/flintcache-check.exe" "${game}" said)
foreach(copy IN LISTS copies)
    string(REPLACE "/" "\\" shown "${copy}")
    get_filename_component(name "${copy}" NAME)
    get_filename_component(folder "${copy}" DIRECTORY)
    string(REPLACE "/" "\\" folder "${folder}")
    set(named FALSE)
    string(REPLACE "\n" ";" lines "${said}")
    foreach(line IN LISTS lines)
        string(FIND "${line}" "${name}" has_name)
        string(FIND "${line}" "${folder}" has_folder)
        if(line MATCHES "^  (FIX|note)  " AND NOT has_name EQUAL -1 AND NOT has_folder EQUAL -1)
            set(named TRUE)
        endif()
    endforeach()
    if(NOT named)
        list(APPEND failures "step 1: the checker does not name ${shown}")
    endif()
endforeach()

# Step 2: every file beside RDR2.exe that begins with flintcache, and the
# copies the checker named.
file(GLOB ours "${game}/flintcache*")
file(REMOVE ${ours})
foreach(copy IN LISTS copies)
    file(REMOVE "${game}/${copy}")
endforeach()

# Step 3 kept the settings. The build's checker, run on the folder, finds
# no flintcache and reads the edited value; the other mod is untouched.
file(SHA256 "${game}/kvr.flintcache.ini" settings_after)
if(NOT settings_after STREQUAL settings_before)
    list(APPEND failures "kvr.flintcache.ini changed")
endif()
file(COPY_FILE ${BUILD_DIR}/flintcache-check.exe ${top}/flintcache-check.exe)
execute_process(COMMAND ${SOURCE_DIR}/cmake/wine-run.sh ${top}/flintcache-check.exe "${game}"
                INPUT_FILE /dev/null TIMEOUT 240 OUTPUT_VARIABLE after RESULT_VARIABLE rc)
string(REPLACE "\r\n" "\n" after "${after}")
foreach(line "  FIX   no flintcache.asi beside RDR2.exe: copy it there from the zip."
             "  ok    AmmoMin = 17, from line 2 under [Settings]")
    string(FIND "${after}" "\n${line}\n" at)
    if(at EQUAL -1)
        list(APPEND failures "after the uninstall the checker did not say \"${line}\"")
    endif()
endforeach()
if(after MATCHES "\n  (FIX|note)  [^\n]*(copy of flintcache|flintcache under another name|is a second copy|in [^ ]*\\\\ is a copy)")
    list(APPEND failures "after the uninstall the checker still finds flintcache: ${CMAKE_MATCH_0}")
endif()
foreach(other othermod.asi README.txt)
    if(NOT EXISTS "${game}/${other}")
        list(APPEND failures "the uninstall took ${other}, another mod's file")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "the uninstall steps:\n  ${failures}\nBefore, the checker said:\n${said}\n"
                        "After, the build's checker said:\n${after}")
endif()
file(REMOVE_RECURSE "${top}")
message(STATUS "the unpacked checker named ammo.asi, scripts\\flintcache.asi and "
               "mods\\flintcache\\flintcache.asi; after the steps no flintcache is left, "
               "kvr.flintcache.ini is as it was, and another mod's files stay")
