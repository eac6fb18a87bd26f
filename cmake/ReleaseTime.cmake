# The time every file of the release zip carries, so that the same commit
# gives the same bytes however its source was got. The first that gives one:
#   1. SOURCE_DATE_EPOCH, when set;
#   2. the commit's time, from git log, when the source folder is the top of
#      a git work tree (an unpacked source archive inside some other work
#      tree must not take that tree's time);
#   3. packaging/commit-time.txt, which git archive fills with the commit's
#      time (export-subst in .gitattributes);
#   4. 1980-01-01 00:00 UTC, the earliest a zip can hold.
# A value that is not a time stops the build rather than give other bytes.

cmake_policy(VERSION 3.25)
set(FLINTCACHE_EARLIEST_ZIP_TIME 315532800)

# Text from a file, quoted in a one-line message: control characters,
# quotes and backslashes as escapes.
function(flintcache_escaped text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    foreach(code RANGE 1 31)
        string(ASCII ${code} character)
        math(EXPR hex "${code}" OUTPUT_FORMAT HEXADECIMAL)
        string(REGEX REPLACE "^0x(.)$" "0x0\\1" hex "${hex}")
        string(REPLACE "0x" "\\x" hex "${hex}")
        string(REPLACE "${character}" "${hex}" text "${text}")
    endforeach()
    string(ASCII 127 character)
    string(REPLACE "${character}" "\\x7f" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(flintcache_release_time source_dir out)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a number "
                                "of seconds")
        endif()
        set(${out} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
        return()
    endif()

    file(REAL_PATH ${source_dir} source_dir)
    execute_process(COMMAND git -C ${source_dir} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND NOT top STREQUAL "")
        file(REAL_PATH ${top} top)
    endif()
    if(rc EQUAL 0 AND top STREQUAL source_dir)
        execute_process(COMMAND git -C ${source_dir} log -1 --format=%ct
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE rc ERROR_QUIET)
        if(rc EQUAL 0 AND epoch MATCHES "^[0-9]+$")
            set(${out} ${epoch} PARENT_SCOPE)
            return()
        endif()
    endif()

    set(stamp ${source_dir}/packaging/commit-time.txt)
    if(EXISTS ${stamp})
        file(READ ${stamp} epoch)
        string(STRIP "${epoch}" epoch)
        if(epoch MATCHES "^[0-9]+$")
            set(${out} ${epoch} PARENT_SCOPE)
            return()
        endif()
        # Not filled in: a copy of a work tree, or an archive made otherwise.
        string(CONCAT placeholder "$" "Format:%ct" "$")
        if(NOT epoch STREQUAL placeholder)
            flintcache_escaped("${epoch}" epoch)
            message(FATAL_ERROR "${stamp} holds \"${epoch}\": neither a commit's time nor the "
                                "text git archive fills in")
        endif()
    endif()
    set(${out} ${FLINTCACHE_EARLIEST_ZIP_TIME} PARENT_SCOPE)
endfunction()

# As a script it prints the time a build of SOURCE_DIR would take:
# cmake -DSOURCE_DIR=... -P ReleaseTime.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    flintcache_release_time(${SOURCE_DIR} epoch)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${epoch})
endif()
