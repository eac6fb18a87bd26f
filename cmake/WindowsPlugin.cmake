# The shipped plug-in, flintcache.asi, and the substitute host it is tested with.

# Import library for the host's decorated exports.
set(_host_import_lib ${CMAKE_BINARY_DIR}/libScriptHookRDR2.a)
add_custom_command(
    OUTPUT ${_host_import_lib}
    COMMAND ${CMAKE_DLLTOOL} -d ${CMAKE_SOURCE_DIR}/host/ScriptHookRDR2.def
            -l ${_host_import_lib} -D ScriptHookRDR2.dll
    DEPENDS ${CMAKE_SOURCE_DIR}/host/ScriptHookRDR2.def
    COMMENT "Import library for ScriptHookRDR2.dll")
add_custom_target(host_import_lib DEPENDS ${_host_import_lib})

enable_language(RC)

# A version resource for a shipped binary, from packaging/version.rc.in. Its
# copyright line names the licence file by the zip's name for it.
include(${CMAKE_SOURCE_DIR}/cmake/ZipFiles.cmake)
flintcache_zip_name_made_from(source:LICENSE LICENCE_FILE)
function(flintcache_version_resource target type original_name description)
    set(FILE_TYPE ${type})
    set(ORIGINAL_FILENAME ${original_name})
    set(FILE_DESCRIPTION ${description})
    string(REGEX REPLACE "\\.[a-z]+$" "" INTERNAL_NAME ${original_name})
    set(rc ${CMAKE_BINARY_DIR}/${target}_version.rc)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()

add_library(flintcache MODULE plugin/dll_main.cpp)
flintcache_version_resource(flintcache VFT_DLL flintcache.asi
    "flintcache - ammunition and drop rules for RDR2 (ScriptHookRDR2 plug-in)")
add_dependencies(flintcache host_import_lib)
set_target_properties(flintcache PROPERTIES PREFIX "" SUFFIX ".asi" OUTPUT_NAME flintcache)
target_link_libraries(flintcache PRIVATE flintcache_core ${_host_import_lib})
# No exports, and no runtime DLL that a game folder lacks.
target_link_options(flintcache PRIVATE -static -static-libgcc -static-libstdc++
                    -Wl,--exclude-all-symbols -s -Wl,-Map=${CMAKE_BINARY_DIR}/flintcache.asi.map)
flintcache_warnings(flintcache)

# A ScriptHookRDR2.dll of our own, exporting the real host's decorated names.
add_library(substitute_host SHARED testhost/host_shim.cpp testhost/substitute_host.def)
set_target_properties(substitute_host PROPERTIES PREFIX "" OUTPUT_NAME ScriptHookRDR2)
target_include_directories(substitute_host PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(substitute_host PRIVATE -static -static-libgcc -static-libstdc++)
flintcache_warnings(substitute_host)
