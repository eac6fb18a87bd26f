# What a player downloads: flintcache-<version>.zip, whose files all carry
# flintcache's name so that it unpacks into a game folder beside other mods,
# and flintcache-<version>.zip.sha256 beside it. Built with everything else;
# see cmake/MakeRelease.cmake for how the same commit gives the same bytes.
include(${CMAKE_SOURCE_DIR}/cmake/PlayerReadme.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/ZipFiles.cmake)

set(_notices ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
flintcache_zip_name_made_from(source:LICENSE _licence_file)
add_custom_command(OUTPUT ${_notices}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
            -DLICENCE_FILE=${_licence_file} -DOUTPUT=${_notices}
            -P ${CMAKE_SOURCE_DIR}/cmake/ThirdPartyNotices.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/third_party.cmake
            ${CMAKE_SOURCE_DIR}/cmake/ThirdPartyNotices.cmake
            ${CMAKE_SOURCE_DIR}/packaging/zip_files.tsv
    COMMENT "THIRD-PARTY-NOTICES.txt from the Debian packages' copyright files")

# The zip's files in the order of packaging/zip_files.tsv, a "source|name"
# pair a line; the sums have no source.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/packaging/zip_files.tsv)
flintcache_zip_files(${CMAKE_SOURCE_DIR} _zip_names _zip_whats)
set(_pairs "")
set(_inputs "")
foreach(_name IN LISTS _zip_names)
    flintcache_zip_made_from(${_name} _made_from)
    if(_made_from MATCHES "^target:(.+)$")
        set(_source "$<TARGET_FILE:${CMAKE_MATCH_1}>")
        list(APPEND _inputs ${CMAKE_MATCH_1})
    elseif(_made_from MATCHES "^source:(.+)$")
        set(_source ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1})
        list(APPEND _inputs ${_source})
    elseif(_made_from MATCHES "^build:(.+)$")
        set(_source ${CMAKE_BINARY_DIR}/${CMAKE_MATCH_1})
        list(APPEND _inputs ${_source})
    elseif(_made_from STREQUAL "sums")
        set(_source "")
    else()
        message(FATAL_ERROR "cmake/ZipFiles.cmake: ${_name} is made from \"${_made_from}\"")
    endif()
    string(APPEND _pairs "${_source}|${_name}\n")
endforeach()
# A name the build makes but the table no longer lists would go unshipped
# without a word.
list(LENGTH FLINTCACHE_ZIP_MADE_FROM _length)
math(EXPR _last "${_length} - 2")
foreach(_at RANGE 0 ${_last} 2)
    list(GET FLINTCACHE_ZIP_MADE_FROM ${_at} _name)
    if(NOT _name IN_LIST _zip_names)
        message(FATAL_ERROR "cmake/ZipFiles.cmake makes ${_name}, which packaging/zip_files.tsv "
                            "does not list")
    endif()
endforeach()
set(_files ${CMAKE_BINARY_DIR}/release_files.txt)
file(GENERATE OUTPUT ${_files} CONTENT "${_pairs}")

# Made on every build: it takes the time of the commit, which a build
# cannot see change.
add_custom_target(release ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT_DIR=${CMAKE_BINARY_DIR}
            -DVERSION=${PROJECT_VERSION} -DFILES=${_files}
            -P ${CMAKE_SOURCE_DIR}/cmake/MakeRelease.cmake
    DEPENDS ${_inputs}
    COMMENT "flintcache-${PROJECT_VERSION}.zip and flintcache-${PROJECT_VERSION}.zip.sha256"
    VERBATIM)
