cmake_policy(SET CMP0007 NEW)
# Builds the release twice more from the same sources, one build after the
# other, in two new folders of different depths, and checks that
# flintcache.asi, flintcache-check.exe, the zip and its SHA256SUMS come out
# byte for byte as in the build being tested.
# Usage: cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DVERSION=... -P CheckReproducible.cmake
set(artifacts flintcache.asi flintcache-check.exe flintcache-${VERSION}.zip SHA256SUMS)

# The time every build takes: the commit's, as the build being tested took it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND NOT epoch STREQUAL "")
        set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    endif()
endif()

# The sources as they stand, committed or not, without the build folders.
execute_process(COMMAND git -C ${SOURCE_DIR} ls-files --cached --others --exclude-standard
                OUTPUT_VARIABLE listed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    file(GLOB_RECURSE listed RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
    list(FILTER listed EXCLUDE REGEX "^(build|\\.git)/")
else()
    string(REPLACE "\n" ";" listed "${listed}")
endif()

string(RANDOM LENGTH 8 ALPHABET 0123456789abcdef tag)
set(work /tmp/flintcache-reproducible-${tag})
set(copies ${work}/first/flintcache ${work}/second/in/a/deeper/folder/flintcache)
set(failures "")
foreach(copy IN LISTS copies)
    foreach(file IN LISTS listed)
        if(NOT file STREQUAL "" AND EXISTS ${SOURCE_DIR}/${file})
            get_filename_component(folder ${copy}/${file} DIRECTORY)
            file(COPY ${SOURCE_DIR}/${file} DESTINATION ${folder})
        endif()
    endforeach()
    foreach(step "--preset;windows" "--build;--preset;windows;--target;release")
        execute_process(COMMAND ${CMAKE_COMMAND} ${step} WORKING_DIRECTORY ${copy}
                        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            file(REMOVE_RECURSE ${work})
            message(FATAL_ERROR "cmake ${step} failed in ${copy}:\n${out}${err}")
        endif()
    endforeach()
endforeach()

foreach(artifact IN LISTS artifacts)
    file(SHA256 ${BUILD_DIR}/${artifact} tested)
    set(line "${artifact}: ${tested}")
    foreach(copy IN LISTS copies)
        file(SHA256 ${copy}/build/windows/${artifact} again)
        if(NOT again STREQUAL tested)
            list(APPEND failures "${artifact} built in ${copy} is ${again}, not ${tested}")
        endif()
    endforeach()
    message(STATUS "${line} (the same in ${BUILD_DIR} and both new builds)")
endforeach()
file(REMOVE_RECURSE ${work})
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
