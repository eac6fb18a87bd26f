cmake_policy(VERSION 3.25)
# Builds the release three times more, one build after the other, and checks
# that flintcache.asi, flintcache-check.exe, the zip and the sum beside it
# come out byte for byte as in the build being tested:
#   - twice from a copy of the sources as they stand, committed or not, in two
#     new folders of different depths, given the tested build's time as
#     SOURCE_DATE_EPOCH;
#   - once from a source archive as git archive makes it, unpacked into a
#     folder without git's history, left to find the time itself.
# The archive is of HEAD when the work tree is HEAD's and the tested build
# took HEAD's time, as on a fresh clone. Otherwise (uncommitted changes, or
# SOURCE_DATE_EPOCH) it is of a commit of the work tree as it stands, at the
# tested build's time, made in an object store of this check's own, so the
# repository is left as it was: the archive's build then tells whether this
# work tree, once committed, builds the same from its archive as from a clone.
# Usage: cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DVERSION=... -P CheckReproducible.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseTime.cmake)
set(artifacts flintcache.asi flintcache-check.exe flintcache-${VERSION}.zip
    flintcache-${VERSION}.zip.sha256)

# The time the build being tested took.
flintcache_release_time(${SOURCE_DIR} epoch)

string(RANDOM LENGTH 8 ALPHABET 0123456789abcdef tag)
set(work /tmp/flintcache-reproducible-${tag})
set(failures "")

function(fail)
    string(CONCAT message ${ARGV})
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "${message}")
endfunction()

# A git command that must succeed; its output, stripped, into <out>.
function(run_git out)
    execute_process(COMMAND ${ARGN}
                    OUTPUT_VARIABLE said ERROR_VARIABLE err RESULT_VARIABLE rc
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        list(JOIN ARGN " " command)
        fail("${command}: ${err}")
    endif()
    set(${out} "${said}" PARENT_SCOPE)
endfunction()

# git on a repository of the check's own whose work tree is the sources: the
# project's repository is only read, never written, not even an object's
# time.
function(own_git out)
    run_git(said ${CMAKE_COMMAND} -E env GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
            GIT_AUTHOR_NAME=flintcache GIT_AUTHOR_EMAIL=flintcache@invalid
            "GIT_AUTHOR_DATE=@${epoch} +0000" GIT_COMMITTER_NAME=flintcache
            GIT_COMMITTER_EMAIL=flintcache@invalid "GIT_COMMITTER_DATE=@${epoch} +0000"
            git -C ${SOURCE_DIR} --git-dir=${work}/git --work-tree=${SOURCE_DIR} ${ARGN})
    set(${out} "${said}" PARENT_SCOPE)
endfunction()

# git on the project's repository, reading only.
function(project_git out)
    run_git(said git -C ${SOURCE_DIR} ${ARGN})
    set(${out} "${said}" PARENT_SCOPE)
endfunction()

# Configures and builds the release in <copy>, with SOURCE_DATE_EPOCH as
# given (- for unset).
function(build copy source_date_epoch)
    if(source_date_epoch STREQUAL "-")
        set(environment --unset=SOURCE_DATE_EPOCH)
    else()
        set(environment SOURCE_DATE_EPOCH=${source_date_epoch})
    endif()
    foreach(step "--preset;windows" "--build;--preset;windows;--target;release")
        execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${CMAKE_COMMAND} ${step}
                        WORKING_DIRECTORY ${copy}
                        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            list(JOIN step " " step)
            fail("cmake ${step} failed in ${copy}:\n${out}${err}")
        endif()
    endforeach()
endfunction()

# The sources as they stand, committed or not, without the build folders.
execute_process(COMMAND git -C ${SOURCE_DIR} ls-files --cached --others --exclude-standard
                OUTPUT_VARIABLE listed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    file(GLOB_RECURSE listed RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
    list(FILTER listed EXCLUDE REGEX "^(build|\\.git)/")
else()
    string(REPLACE "\n" ";" listed "${listed}")
endif()
set(copies ${work}/first/flintcache ${work}/second/in/a/deeper/folder/flintcache)
foreach(copy IN LISTS copies)
    foreach(file IN LISTS listed)
        if(NOT file STREQUAL "" AND EXISTS ${SOURCE_DIR}/${file})
            get_filename_component(folder ${copy}/${file} DIRECTORY)
            file(COPY ${SOURCE_DIR}/${file} DESTINATION ${folder})
        endif()
    endforeach()
    build(${copy} ${epoch})
endforeach()
set(builds ${copies})

# The source archive, when there is a repository to make one from.
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --show-toplevel
                OUTPUT_VARIABLE top RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
if(rc EQUAL 0)
    file(REAL_PATH ${top} top)
    file(REAL_PATH ${SOURCE_DIR} source)
endif()
if(rc EQUAL 0 AND top STREQUAL source)
    project_git(head_time log -1 --format=%ct)
    project_git(head_tree rev-parse HEAD^{tree})
    # The work tree as git would commit it: the same tree as HEAD's when
    # nothing is changed.
    execute_process(COMMAND git init -q --bare ${work}/git RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        fail("git cannot make a repository in ${work}/git")
    endif()
    own_git(_ add --all)
    own_git(tree write-tree)
    if(tree STREQUAL head_tree AND epoch STREQUAL head_time)
        project_git(commit rev-parse HEAD)
        project_git(_ archive --format=tar -o ${work}/source.tar ${commit})
        set(archived "HEAD, ${commit}")
    else()
        own_git(commit commit-tree ${tree} -m "the work tree as it stands")
        own_git(_ archive --format=tar -o ${work}/source.tar ${commit})
        if(NOT tree STREQUAL head_tree)
            string(CONCAT archived "a commit of the work tree as it stands, uncommitted "
                   "changes and all, at ${epoch}")
        else()
            set(archived "a commit of HEAD's tree at the tested build's time, ${epoch}")
        endif()
    endif()
    set(unpacked ${work}/archive/flintcache-${VERSION})
    file(MAKE_DIRECTORY ${unpacked})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/source.tar
                    WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR EXISTS ${unpacked}/.git)
        fail("the source archive of ${commit} does not unpack into a folder without .git")
    endif()
    # Without this the build below would take 1980, and fail less clearly.
    set(stamp "no such file")
    if(EXISTS ${unpacked}/packaging/commit-time.txt)
        file(READ ${unpacked}/packaging/commit-time.txt stamp)
        string(STRIP "${stamp}" stamp)
    endif()
    if(NOT stamp STREQUAL epoch)
        flintcache_escaped("${stamp}" stamp)
        fail("the source archive's packaging/commit-time.txt holds \"${stamp}\", not its "
             "commit's time ${epoch}: is it export-subst in .gitattributes?")
    endif()
    build(${unpacked} -)
    list(APPEND builds ${unpacked})
    message(STATUS "the source archive is of ${archived}")
else()
    message(STATUS "${SOURCE_DIR} is no git work tree: no source archive to build")
endif()

foreach(artifact IN LISTS artifacts)
    file(SHA256 ${BUILD_DIR}/${artifact} tested)
    foreach(copy IN LISTS builds)
        file(SHA256 ${copy}/build/windows/${artifact} again)
        if(NOT again STREQUAL tested)
            list(APPEND failures "${artifact} built in ${copy} is ${again}, not ${tested}")
        endif()
    endforeach()
    message(STATUS "${artifact}: ${tested}")
endforeach()
list(LENGTH builds count)
file(REMOVE_RECURSE ${work})
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the same in ${BUILD_DIR} and the ${count} new builds")
