# The Windows sandbox.exe under wine given what is wrong for an input: the
# devices NUL and CON, backslash paths, a name outside the code page. Each
# row wants its exit code, one line on standard error that names the input,
# nothing left in TMPDIR but wine's own server folder, and the Windows
# temporary folder of the prefix as it was.
# Usage: cmake -DSANDBOX=... -DWINDOWS_BUILD=... -DRUNNER=.../wine-run.sh -DWORK=...
#        -P CheckSandboxInputsUnderWine.cmake
include(${CMAKE_CURRENT_LIST_DIR}/RequireWindowsBuild.cmake)
flintcache_require_windows_build(${WINDOWS_BUILD} "so sandbox.exe cannot be run under wine")
set(prefix ${WINDOWS_BUILD}/wineprefix)
file(REMOVE_RECURSE ${WORK})
set(tmpdir ${WORK}/tmp)
file(MAKE_DIRECTORY ${tmpdir} ${WORK}/folder)
# "Wild West" in Russian: no Western code page spells it.
set(outside "Дикий Запад")
file(MAKE_DIRECTORY "${WORK}/${outside}")
file(WRITE "${WORK}/${outside}/улица.json"
    "{\"peds\": [{\"handle\": 2, \"position\": [5, 0, 0], \"weapon\": \"WEAPON_REVOLVER_CATTLEMAN\"}]}")
string(REPLACE "/" "\\" work_windows "Z:${WORK}")

# Each wineserver serves one prefix from the TMPDIR it was started with: let
# one started elsewhere end before this script starts its own.
execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${prefix} wineserver -w
                TIMEOUT 60 RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)

function(prefix_temp_listing out)
    file(GLOB_RECURSE listing LIST_DIRECTORIES true
         "${prefix}/drive_c/users/*/Temp/*" "${prefix}/drive_c/users/*/AppData/Local/Temp/*")
    list(SORT listing)
    set(${out} "${listing}" PARENT_SCOPE)
endfunction()

set(failures "")
# row(NAME name EXIT code SAYS text... COMMAND program args...)
function(row)
    cmake_parse_arguments(ROW "" "NAME;EXIT" "SAYS;COMMAND" ${ARGN})
    prefix_temp_listing(before)
    file(GLOB build_before ${WINDOWS_BUILD}/*)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${tmpdir} FLINTCACHE_WINEPREFIX=${prefix}
                ${ROW_COMMAND}
        WORKING_DIRECTORY ${WORK} TIMEOUT 180
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    prefix_temp_listing(after)
    file(GLOB build_after ${WINDOWS_BUILD}/*)
    set(wrong "")
    if(NOT rc STREQUAL ROW_EXIT)
        string(APPEND wrong "exit ${rc}, not ${ROW_EXIT}; ")
    endif()
    if(err MATCHES "terminate called")
        string(APPEND wrong "an uncaught exception; ")
    endif()
    if(ROW_EXIT EQUAL 0)
        if(NOT err STREQUAL "")
            string(APPEND wrong "said something on standard error; ")
        endif()
        if(NOT out MATCHES "peds looked after")
            string(APPEND wrong "no report; ")
        endif()
    else()
        string(REGEX MATCHALL "\n" lines "${err}")
        list(LENGTH lines count)
        if(NOT count EQUAL 1 OR NOT err MATCHES "^error: [^\n]*\n$")
            string(APPEND wrong "not one line \"error: ...\"; ")
        endif()
    endif()
    foreach(said IN LISTS ROW_SAYS)
        string(FIND "${err}" "${said}" at)
        if(at EQUAL -1)
            string(APPEND wrong "does not say \"${said}\"; ")
        endif()
    endforeach()
    # Wine keeps its server's socket in a folder of its own in TMPDIR.
    file(GLOB left RELATIVE ${tmpdir} ${tmpdir}/*)
    list(FILTER left EXCLUDE REGEX "^wine-")
    if(left)
        string(APPEND wrong "left in TMPDIR: ${left}; ")
    endif()
    if(NOT before STREQUAL after)
        string(APPEND wrong "the prefix's temporary folder changed: ${before} -> ${after}; ")
    endif()
    # A run in place would leave the game folder's settings file beside it.
    if(NOT build_before STREQUAL build_after)
        string(APPEND wrong "the Windows build folder changed: ${build_after}; ")
    endif()
    if(wrong)
        set(failures "${failures}\n  ${ROW_NAME}: ${wrong}\n    standard error: ${err}"
            PARENT_SCOPE)
    else()
        message(STATUS "${ROW_NAME}: exit ${rc}: ${err}")
    endif()
endfunction()

set(exe ${RUNNER} ${WINDOWS_BUILD}/sandbox.exe)
row(NAME scenario_nul EXIT 2 SAYS "--scenario NUL: is a device" COMMAND ${exe} --scenario NUL)
row(NAME scenario_con EXIT 2 SAYS "--scenario CON: is a device" COMMAND ${exe} --scenario CON)
row(NAME settings_nul EXIT 2 SAYS "--settings NUL: is a device" COMMAND ${exe} --settings NUL)
row(NAME settings_con EXIT 2 SAYS "--settings con: is a device" COMMAND ${exe} --settings con)
row(NAME scenario_folder_with_backslashes EXIT 2
    SAYS "--scenario ${work_windows}\\folder: is a folder"
    COMMAND ${exe} --scenario "${work_windows}\\folder")
row(NAME settings_missing_with_backslashes EXIT 2
    SAYS "--settings ${work_windows}\\missing.ini: there is no such file"
    COMMAND ${exe} --settings "${work_windows}\\missing.ini")
row(NAME trace_in_a_missing_folder_with_backslashes EXIT 2
    SAYS "--trace ${work_windows}\\missing\\calls.jsonl: cannot be written, as its folder"
    COMMAND ${exe} --trace "${work_windows}\\missing\\calls.jsonl")
row(NAME trace_folder_with_backslashes EXIT 2 SAYS "--trace ${work_windows}\\folder: is a folder"
    COMMAND ${exe} --trace "${work_windows}\\folder")
row(NAME frames_not_a_number EXIT 2 SAYS "--frames wants a whole number" ": see --help"
    COMMAND ${exe} --frames ten)
row(NAME in_place_by_hand EXIT 2 SAYS "--in-place is the sandbox's own" COMMAND ${exe} --in-place)
row(NAME windows_build_on_windows EXIT 2 SAYS "unknown option \"--windows-build\""
    COMMAND ${exe} --windows-build x)
# A name outside the code page reaches sandbox.exe whole, given to it
# directly and through the Linux program.
row(NAME scenario_missing_outside_the_code_page EXIT 2
    SAYS "--scenario ${work_windows}\\${outside}\\нет.json: there is no such file"
    COMMAND ${exe} --scenario "${work_windows}\\${outside}\\нет.json")
row(NAME scenario_outside_the_code_page EXIT 0
    COMMAND ${exe} --frames 5 --scenario "${work_windows}\\${outside}\\улица.json"
            --trace "${work_windows}\\${outside}\\след.jsonl")
if(NOT EXISTS "${WORK}/${outside}/след.jsonl")
    set(failures "${failures}\n  scenario_outside_the_code_page: no trace under its name")
endif()
row(NAME through_linux_outside_the_code_page EXIT 0
    COMMAND ${SANDBOX} --windows-build ${WINDOWS_BUILD} --frames 5
            --scenario "${WORK}/${outside}/улица.json" --plot "${WORK}/${outside}/план.svg")
if(NOT EXISTS "${WORK}/${outside}/план.svg")
    set(failures "${failures}\n  through_linux_outside_the_code_page: no plot under its name")
endif()

# This script's wineserver ends here, before the next wine test starts one.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${tmpdir} WINEPREFIX=${prefix} wineserver -w
                TIMEOUT 60 RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
file(REMOVE_RECURSE ${WORK})
if(failures)
    message(FATAL_ERROR "wrong input under wine:${failures}")
endif()
