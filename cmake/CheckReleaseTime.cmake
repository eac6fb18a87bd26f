cmake_policy(VERSION 3.25)
# Checks which time the release zip takes, in source folders made here: a
# git work tree with a commit, a folder as git archive leaves it, a copy of a
# work tree, and the mistakes in between; with and without SOURCE_DATE_EPOCH.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P CheckReleaseTime.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseTime.cmake)

set(work ${BUILD_DIR}/release-time-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# git as a fresh machine has it, blind to the repository around the build
# folder, with a commit time of the check's choosing.
set(ENV{GIT_CONFIG_NOSYSTEM} 1)
set(ENV{GIT_CONFIG_GLOBAL} /dev/null)
set(ENV{GIT_CEILING_DIRECTORIES} ${work})
set(ENV{GIT_AUTHOR_NAME} check)
set(ENV{GIT_AUTHOR_EMAIL} check@invalid)
set(ENV{GIT_COMMITTER_NAME} check)
set(ENV{GIT_COMMITTER_EMAIL} check@invalid)
set(commit_time 1700000000)
set(archive_time 1700000123)
set(epoch_time 1600000000)
string(CONCAT placeholder "$" "Format:%ct" "$")

function(git folder)
    execute_process(COMMAND git -C ${folder} ${ARGN} OUTPUT_QUIET ERROR_VARIABLE err
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "git ${ARGN} in ${folder}: ${err}")
    endif()
endfunction()

# A source folder whose packaging/commit-time.txt holds <stamp> (none: no
# such file).
function(source_folder folder stamp)
    file(MAKE_DIRECTORY ${folder}/packaging)
    if(NOT stamp STREQUAL "none")
        file(WRITE ${folder}/packaging/commit-time.txt "${stamp}")
    endif()
endfunction()

# A clone: the placeholder as committed, and a commit at commit_time.
source_folder(${work}/clone "${placeholder}\n")
git(${work}/clone init -q)
git(${work}/clone add packaging/commit-time.txt)
set(ENV{GIT_COMMITTER_DATE} "${commit_time} +0000")
git(${work}/clone commit -q -m "a commit")
unset(ENV{GIT_COMMITTER_DATE})
# A source archive unpacked into an ignored folder of that work tree: its
# own time, not the work tree's commit's.
source_folder(${work}/clone/build/archive "${archive_time}\n")
file(WRITE ${work}/clone/.gitignore "/build/\n")
# A work tree whose file was filled in anyway: the commit still counts.
source_folder(${work}/clone-filled "${archive_time}\n")
git(${work}/clone-filled init -q)
git(${work}/clone-filled add packaging/commit-time.txt)
set(ENV{GIT_COMMITTER_DATE} "${commit_time} +0000")
git(${work}/clone-filled commit -q -m "a commit")
unset(ENV{GIT_COMMITTER_DATE})
# A repository with no commit yet.
source_folder(${work}/no-commit "${placeholder}\n")
git(${work}/no-commit init -q)
source_folder(${work}/archive "${archive_time}\n")
source_folder(${work}/archive-crlf "${archive_time}\r\n")
source_folder(${work}/copy "${placeholder}\n")
source_folder(${work}/bare none)
source_folder(${work}/garbled "17000x0000\n")
string(ASCII 27 escape)
source_folder(${work}/control "${escape}c1700000000\n")

# Folder, SOURCE_DATE_EPOCH (- for unset), and the time, or the error's
# words.
set(cases
    "clone|-|${commit_time}"
    "clone-filled|-|${commit_time}"
    "clone/build/archive|-|${archive_time}"
    "no-commit|-|${FLINTCACHE_EARLIEST_ZIP_TIME}"
    "archive|-|${archive_time}"
    "archive-crlf|-|${archive_time}"
    "copy|-|${FLINTCACHE_EARLIEST_ZIP_TIME}"
    "bare|-|${FLINTCACHE_EARLIEST_ZIP_TIME}"
    "clone|${epoch_time}|${epoch_time}"
    "archive|${epoch_time}|${epoch_time}"
    "bare|${epoch_time}|${epoch_time}"
    "garbled|${epoch_time}|${epoch_time}"
    "clone|yesterday|error: SOURCE_DATE_EPOCH is \"yesterday\", not a number of seconds"
    "garbled|-|error: holds \"17000x0000\": neither a commit's time"
    "control|-|error: holds \"\\x1bc1700000000\": neither a commit's time")

set(failures "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 folder)
    list(GET case 1 epoch)
    list(GET case 2 expected)
    if(epoch STREQUAL "-")
        set(environment --unset=SOURCE_DATE_EPOCH)
    else()
        set(environment SOURCE_DATE_EPOCH=${epoch})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                    ${CMAKE_COMMAND} -DSOURCE_DIR=${work}/${folder}
                    -P ${CMAKE_CURRENT_LIST_DIR}/ReleaseTime.cmake
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(what "${folder}, SOURCE_DATE_EPOCH ${epoch}")
    # CMake folds a long message; the reason itself has no line break.
    string(REGEX REPLACE "\n *" " " err "${err}")
    flintcache_escaped("${err}" said)
    if(expected MATCHES "^error: (.*)$")
        set(reason "${CMAKE_MATCH_1}")
        string(FIND "${err}" "${reason}" at)
        if(rc EQUAL 0 OR at EQUAL -1)
            list(APPEND failures "${what}: gave \"${out}\" (${rc}), not the error \"${reason}\": ${said}")
        endif()
    elseif(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
        list(APPEND failures "${what}: gave \"${out}\" (${rc}), not ${expected}: ${said}")
    endif()
endforeach()

file(REMOVE_RECURSE ${work})
if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "the release's time:\n  ${failures}")
endif()
list(LENGTH cases count)
message(STATUS "the release's time is chosen as cmake/ReleaseTime.cmake says, in ${count} cases")
