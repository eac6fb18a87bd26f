# Makes the release: flintcache-<version>.zip with its files at the root, in
# the order of packaging/zip_files.tsv, each with the same time and
# permissions, and flintcache-<version>.zip.sha256 beside it. The same commit
# gives the same bytes wherever and whenever it is built, from a clone or
# from a source archive; cmake/ReleaseTime.cmake says which time it takes.
# Usage: cmake -DSOURCE_DIR=... -DOUT_DIR=... -DVERSION=...
#              -DFILES=<a file of "source|name" lines, "|name" for the sums>
#              -P MakeRelease.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseTime.cmake)
flintcache_release_time(${SOURCE_DIR} epoch)

set(stage ${OUT_DIR}/release)
set(zip ${OUT_DIR}/flintcache-${VERSION}.zip)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(REMOVE ${zip} ${zip}.sha256)

# The files first, then the sums of them all, wherever the sums come in the
# zip's order.
set(names "")
set(sums_name "")
file(STRINGS ${FILES} pairs)
foreach(pair IN LISTS pairs)
    if(NOT pair MATCHES "^([^|]*)\\|([^|]+)$")
        message(FATAL_ERROR "${FILES}: \"${pair}\" is not \"source|name\"")
    endif()
    set(source "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    list(APPEND names ${name})
    if(source STREQUAL "")
        set(sums_name ${name})
    else()
        file(COPY_FILE ${source} ${stage}/${name})
    endif()
endforeach()
if(NOT sums_name STREQUAL "")
    set(sums "")
    foreach(name IN LISTS names)
        if(NOT name STREQUAL sums_name)
            file(SHA256 ${stage}/${name} sum)
            string(APPEND sums "${sum}  ${name}\n")
        endif()
    endforeach()
    file(WRITE ${stage}/${sums_name} "${sums}")
endif()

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
file(WRITE ${zip}.sha256 "${sum}  flintcache-${VERSION}.zip\n")
