# A game folder as a player has it, for the checks of the release zip:
# stand-ins for RDR2.exe and ScriptHookRDR2.dll with ScriptHookRDR2's ASI
# loader, the zip unpacked into it as a player does it, and the unpacked
# flintcache-check.exe run there under wine.
# Included with BUILD_DIR, SOURCE_DIR and VERSION set.
include_guard(GLOBAL)
include(${SOURCE_DIR}/cmake/ZipFiles.cmake)
include(${SOURCE_DIR}/cmake/ReleaseTime.cmake)

set(zip ${BUILD_DIR}/flintcache-${VERSION}.zip)
if(NOT EXISTS ${zip})
    message(FATAL_ERROR "no ${zip}: build the windows preset first")
endif()

# A fresh <top>/Red Dead Redemption 2 with the stand-ins; its path in <game>.
function(release_game_folder top game)
    set(folder "${top}/Red Dead Redemption 2")
    file(REMOVE_RECURSE "${top}")
    file(MAKE_DIRECTORY "${folder}")
    foreach(stand_in RDR2.exe ScriptHookRDR2.dll)
        file(COPY_FILE ${BUILD_DIR}/stand-ins/${stand_in} "${folder}/${stand_in}")
    endforeach()
    file(COPY_FILE ${BUILD_DIR}/stand-ins/ScriptHookRDR2.dll "${folder}/dinput8.dll")
    set(${game} "${folder}" PARENT_SCOPE)
endfunction()

# Unpacks the whole zip into <game>, every question of overwriting answered
# yes (-o), as a player or a mod manager does it.
function(release_unpack game)
    execute_process(COMMAND unzip -o -q ${zip} -d "${game}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "unzip cannot unpack ${zip} into ${game}")
    endif()
endfunction()

# Every file of <game> with its SHA-256 sum, to see what a step changed.
function(release_folder_sums game out)
    file(GLOB files RELATIVE "${game}" "${game}/*")
    list(SORT files)
    set(sums "")
    foreach(name IN LISTS files)
        file(SHA256 "${game}/${name}" sum)
        list(APPEND sums "${name} ${sum}")
    endforeach()
    set(${out} "${sums}" PARENT_SCOPE)
endfunction()

# Runs the unpacked checker in <game>: each of the lines after <failures_var>
# must be a whole line of its report, it must end with exit code 0 and leave
# the folder as it was. What fails is appended to the list <failures_var>
# names; what it said goes into <said_var>.
function(release_check game failures_var said_var)
    release_folder_sums("${game}" before)
    execute_process(COMMAND ${SOURCE_DIR}/cmake/wine-run.sh "${game}/flintcache-check.exe"
                    WORKING_DIRECTORY "${game}" INPUT_FILE /dev/null TIMEOUT 240
                    OUTPUT_VARIABLE output ERROR_VARIABLE err RESULT_VARIABLE rc)
    string(REPLACE "\r\n" "\n" output "${output}")
    set(found ${${failures_var}})
    if(NOT rc EQUAL 0)
        flintcache_escaped("${err}" err)
        list(APPEND found "flintcache-check.exe ended with ${rc}, not 0: ${err}")
    endif()
    foreach(line IN LISTS ARGN)
        string(FIND "\n${output}\n" "\n${line}\n" at)
        if(at EQUAL -1)
            list(APPEND found "flintcache-check.exe did not say \"${line}\"")
        endif()
    endforeach()
    release_folder_sums("${game}" after)
    if(NOT after STREQUAL before)
        list(APPEND found "flintcache-check.exe changed the game folder")
    endif()
    set(${failures_var} "${found}" PARENT_SCOPE)
    set(${said_var} "${output}" PARENT_SCOPE)
endfunction()
