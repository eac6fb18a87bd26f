# The release zip's files: their names, order and what each is to a player
# come from packaging/zip_files.tsv; what the build makes each one from is
# said here, by name. Included by the release and by its checks.
include_guard(GLOBAL)
cmake_policy(VERSION 3.25)

# Each name of the table, and what it is made from: a target's binary
# (target:), a file of the source tree (source:), a file the build writes
# into its folder (build:), or the SHA-256 sums of all the others (sums).
set(FLINTCACHE_ZIP_MADE_FROM
    flintcache.asi "target:flintcache"
    flintcache-check.exe "target:flintcache-check"
    flintcache-settings-example.ini "source:packaging/kvr.flintcache.ini"
    flintcache-README.txt "build:README.txt"
    flintcache-LICENSE.txt "source:LICENSE"
    flintcache-THIRD-PARTY-NOTICES.txt "build:THIRD-PARTY-NOTICES.txt"
    flintcache.sha256 "sums")

# Reads the table: the names in order into <names>, and what each is into
# <whats>, in the same order. A malformed table stops with its line.
function(flintcache_zip_files source_dir names whats)
    set(table ${source_dir}/packaging/zip_files.tsv)
    if(NOT EXISTS ${table})
        message(FATAL_ERROR "${table} is missing")
    endif()
    file(STRINGS ${table} lines)
    set(found_names "")
    set(found_whats "")
    set(header_seen FALSE)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        endif()
        if(NOT header_seen)
            if(NOT line STREQUAL "name\twhat")
                message(FATAL_ERROR "${table}:${number}: the header is not \"name<tab>what\"")
            endif()
            set(header_seen TRUE)
            continue()
        endif()
        # A semicolon or a bracket would split the row as a CMake list.
        if(NOT line MATCHES "^([^\t;[]+)\t([^\t;[]+)$")
            message(FATAL_ERROR "${table}:${number}: not a name and a text apart by one tab")
        endif()
        if(CMAKE_MATCH_1 IN_LIST found_names)
            message(FATAL_ERROR "${table}:${number}: ${CMAKE_MATCH_1} is there twice")
        endif()
        list(APPEND found_names "${CMAKE_MATCH_1}")
        list(APPEND found_whats "${CMAKE_MATCH_2}")
    endforeach()
    if(found_names STREQUAL "")
        message(FATAL_ERROR "${table} names no file")
    endif()
    set(${names} "${found_names}" PARENT_SCOPE)
    set(${whats} "${found_whats}" PARENT_SCOPE)
endfunction()

# What the file named <name> is made from, as FLINTCACHE_ZIP_MADE_FROM says.
function(flintcache_zip_made_from name out)
    list(FIND FLINTCACHE_ZIP_MADE_FROM "${name}" at)
    math(EXPR odd "${at} % 2")
    if(at EQUAL -1 OR odd EQUAL 1)
        message(FATAL_ERROR "packaging/zip_files.tsv names ${name}, and the build does not know "
                            "what to make it from: add it to cmake/ZipFiles.cmake")
    endif()
    math(EXPR at "${at} + 1")
    list(GET FLINTCACHE_ZIP_MADE_FROM ${at} made_from)
    set(${out} "${made_from}" PARENT_SCOPE)
endfunction()

# The name of the file made from <made_from> (as FLINTCACHE_ZIP_MADE_FROM
# says it), so that texts about a file need not spell its name.
function(flintcache_zip_name_made_from made_from out)
    list(FIND FLINTCACHE_ZIP_MADE_FROM "${made_from}" at)
    math(EXPR odd "${at} % 2")
    if(at EQUAL -1 OR odd EQUAL 0)
        message(FATAL_ERROR "cmake/ZipFiles.cmake makes no file from ${made_from}")
    endif()
    math(EXPR at "${at} - 1")
    list(GET FLINTCACHE_ZIP_MADE_FROM ${at} name)
    set(${out} "${name}" PARENT_SCOPE)
endfunction()
