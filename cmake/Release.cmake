# What a player downloads: flintcache-<version>.zip, ready to unpack into the
# game folder, and SHA256SUMS beside it. Built with everything else; see
# cmake/MakeRelease.cmake for how the same commit gives the same bytes.
include(${CMAKE_SOURCE_DIR}/cmake/PlayerReadme.cmake)

set(_notices ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
add_custom_command(OUTPUT ${_notices}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${_notices} -P ${CMAKE_SOURCE_DIR}/cmake/ThirdPartyNotices.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/third_party.cmake
            ${CMAKE_SOURCE_DIR}/cmake/ThirdPartyNotices.cmake
    COMMENT "THIRD-PARTY-NOTICES.txt from the Debian packages' copyright files")

# The zip's files in the order it holds them, a "source|name" pair a line;
# its SHA256SUMS comes last.
set(_files ${CMAKE_BINARY_DIR}/release_files.txt)
file(GENERATE OUTPUT ${_files} CONTENT "$<TARGET_FILE:flintcache>|flintcache.asi
$<TARGET_FILE:flintcache-check>|flintcache-check.exe
${CMAKE_SOURCE_DIR}/packaging/kvr.flintcache.ini|kvr.flintcache.ini
${CMAKE_BINARY_DIR}/README.txt|README.txt
${CMAKE_SOURCE_DIR}/LICENSE|LICENSE.txt
${_notices}|THIRD-PARTY-NOTICES.txt
")
# Made on every build: it takes the time of the commit, which a build
# cannot see change.
add_custom_target(release ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT_DIR=${CMAKE_BINARY_DIR}
            -DVERSION=${PROJECT_VERSION} -DFILES=${_files}
            -P ${CMAKE_SOURCE_DIR}/cmake/MakeRelease.cmake
    DEPENDS flintcache flintcache-check ${_notices} ${CMAKE_BINARY_DIR}/README.txt
    COMMENT "flintcache-${PROJECT_VERSION}.zip and SHA256SUMS"
    VERBATIM)
