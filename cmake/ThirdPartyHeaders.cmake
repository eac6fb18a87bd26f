# Header-only libraries from the build machine's Debian packages. Only the
# needed headers are copied into the build tree, so that a cross build never
# sees the Linux system headers that sit beside them.
set(_third_party_dir ${CMAKE_BINARY_DIR}/third_party/include)
foreach(_header SimpleIni.h tsl nlohmann)
    if(NOT EXISTS ${FLINTCACHE_SYSTEM_INCLUDE}/${_header})
        message(FATAL_ERROR "${FLINTCACHE_SYSTEM_INCLUDE}/${_header} is missing: run scripts/setup.sh")
    endif()
    get_filename_component(_dir ${_header} DIRECTORY)
    file(COPY ${FLINTCACHE_SYSTEM_INCLUDE}/${_header} DESTINATION ${_third_party_dir}/${_dir})
endforeach()
add_library(flintcache_third_party INTERFACE)
target_include_directories(flintcache_third_party SYSTEM INTERFACE ${_third_party_dir})
