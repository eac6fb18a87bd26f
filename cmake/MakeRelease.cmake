# Makes the release: flintcache-<version>.zip with its files at the root, in
# a fixed order, each with the same time (the commit's) and permissions, and
# a SHA256SUMS inside it for its files and one beside it for the zip. The
# same commit gives the same bytes wherever and whenever it is built.
# Usage: cmake -DSOURCE_DIR=... -DOUT_DIR=... -DVERSION=...
#              -DFILES=<a file of "source|name" lines> -P MakeRelease.cmake
# SOURCE_DATE_EPOCH, when set, is the time; otherwise the commit's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE rc ERROR_QUIET)
    if(NOT rc EQUAL 0 OR epoch STREQUAL "")
        # No commit to take the time from: the earliest a zip can hold.
        set(epoch 315532800)
    endif()
endif()

set(stage ${OUT_DIR}/release)
set(zip ${OUT_DIR}/flintcache-${VERSION}.zip)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(REMOVE ${zip} ${OUT_DIR}/SHA256SUMS)

set(names "")
set(sums "")
file(STRINGS ${FILES} pairs)
foreach(pair IN LISTS pairs)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    file(COPY_FILE ${source} ${stage}/${name})
    list(APPEND names ${name})
    file(SHA256 ${stage}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${stage}/SHA256SUMS "${sums}")
list(APPEND names SHA256SUMS)

foreach(name IN LISTS names)
    file(CHMOD ${stage}/${name} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    execute_process(COMMAND touch -d @${epoch} ${stage}/${name} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cannot set the time of ${name}")
    endif()
endforeach()
# Zip keeps local times: UTC everywhere. -X leaves out the owner and the
# other times, -D directory entries.
set(ENV{TZ} UTC)
execute_process(COMMAND zip -X -D -q ${zip} ${names} WORKING_DIRECTORY ${stage}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zip failed (is the zip package installed? run scripts/setup.sh)")
endif()
file(SHA256 ${zip} sum)
file(WRITE ${OUT_DIR}/SHA256SUMS "${sum}  flintcache-${VERSION}.zip\n")
