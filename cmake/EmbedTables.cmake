# Compiles tables of the source tree in as strings, for text/tsv.h to read at
# compile time:
#   flintcache_embed_tables(<header> <namespace> <name> <file> [<name> <file> ...])
# writes <header> with a std::string_view <name> holding each file's text in
# <namespace>. An edit of a table makes the next build configure again.
function(flintcache_embed_tables header namespace)
    set(rest ${ARGN})
    set(FLINTCACHE_TABLES "")
    set(FLINTCACHE_SOURCES "")
    while(rest)
        list(POP_FRONT rest name file)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
        file(READ ${file} text)
        file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
        string(APPEND FLINTCACHE_SOURCES " ${shown}")
        string(APPEND FLINTCACHE_TABLES
               "inline constexpr std::string_view ${name} = R\"tsv(${text})tsv\";\n")
    endwhile()
    set(FLINTCACHE_NAMESPACE ${namespace})
    file(CONFIGURE OUTPUT ${header} @ONLY CONTENT
"// Generated from@FLINTCACHE_SOURCES@: each table's text.
#pragma once

#include <string_view>

namespace @FLINTCACHE_NAMESPACE@ {

@FLINTCACHE_TABLES@
}  // namespace @FLINTCACHE_NAMESPACE@
")
endfunction()
