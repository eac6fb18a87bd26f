# What the scripts that run sandbox.exe under wine need from the Windows build:
# flintcache_require_windows_build(FOLDER "so WHAT cannot be done").
function(flintcache_require_windows_build build consequence)
    foreach(file sandbox.exe flintcache.asi ScriptHookRDR2.dll)
        if(NOT EXISTS ${build}/${file})
            message(FATAL_ERROR "${build}/${file} is missing, ${consequence}: build the windows "
                "preset first (cmake --preset windows && cmake --build --preset windows)")
        endif()
    endforeach()
endfunction()
