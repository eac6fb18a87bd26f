function(flintcache_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Wold-style-cast -Wcast-align)
    # GCC 12 reports impossible overlaps in std::string concatenation at -O2
    # (GCC bug 105329); the warning says nothing about this code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(FLINTCACHE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
