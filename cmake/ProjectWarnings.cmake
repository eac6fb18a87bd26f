function(flintcache_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Wold-style-cast -Wcast-align)
    if(FLINTCACHE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
