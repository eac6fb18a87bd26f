cmake_policy(SET CMP0057 NEW)
# Checks what a player's machine must give a shipped binary: no exported
# names, imports only from the Windows system DLLs docs/building.md names
# (KERNEL32.dll, USER32.dll, msvcrt.dll, and those given as
# EXTRA_SYSTEM_DLLS; for flintcache.asi, the six host functions from
# ScriptHookRDR2.dll too), and a version resource.
# Usage: cmake -DOBJDUMP=... -DBINARY=... [-DHOST_IMPORTS=ON]
#              [-DEXTRA_SYSTEM_DLLS=version.dll;...] -P CheckDllTables.cmake
execute_process(COMMAND ${OBJDUMP} -p ${BINARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${BINARY}")
endif()
set(system_dlls kernel32.dll user32.dll msvcrt.dll ${EXTRA_SYSTEM_DLLS})
string(REPLACE "\n" ";" lines "${dump}")

set(failures "")
set(section "")
set(current_dll "")
set(host_imports "")
set(dlls "")
set(export_names "")
foreach(line IN LISTS lines)
    if(line MATCHES "^\tDLL Name: (.+)$")
        set(current_dll "${CMAKE_MATCH_1}")
        list(APPEND dlls "${current_dll}")
        set(section imports)
    elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
        set(section exports)
    elseif(line STREQUAL "" OR line MATCHES "^The Function Table")
        set(section "")
    elseif(section STREQUAL "imports" AND current_dll STREQUAL "ScriptHookRDR2.dll"
           AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+  (.+)$")
        list(APPEND host_imports "${CMAKE_MATCH_1}")
    elseif(section STREQUAL "exports" AND line MATCHES "\\] (.+)$")
        list(APPEND export_names "${CMAKE_MATCH_1}")
    endif()
endforeach()

if(export_names)
    list(APPEND failures "exports names: ${export_names}")
endif()
foreach(dll IN LISTS dlls)
    string(TOLOWER "${dll}" lower)
    if(NOT lower IN_LIST system_dlls AND NOT (HOST_IMPORTS AND dll STREQUAL "ScriptHookRDR2.dll"))
        list(APPEND failures "imports from ${dll}, which docs/building.md does not name")
    endif()
endforeach()
set(expected_host_imports "")
if(HOST_IMPORTS)
    set(expected_host_imports
        "?nativeCall@@YAPEA_KXZ" "?nativeInit@@YAX_K@Z" "?nativePush64@@YAX_K@Z"
        "?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z" "?scriptUnregister@@YAXPEAUHINSTANCE__@@@Z"
        "?scriptWait@@YAXK@Z")
endif()
list(SORT host_imports)
list(SORT expected_host_imports)
if(NOT host_imports STREQUAL expected_host_imports)
    list(APPEND failures "host imports are [${host_imports}], expected [${expected_host_imports}]")
endif()

# Version resource strings are UTF-16LE in the .rsrc section.
file(READ ${BINARY} bytes HEX)
foreach(text ProductName ProductVersion flintcache)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\100" utf16 "${hex}")
    string(FIND "${bytes}" "${utf16}" at)
    if(at EQUAL -1)
        list(APPEND failures "no \"${text}\" in the version resource")
    endif()
endforeach()

message(STATUS "imports from: ${dlls}")
message(STATUS "host imports: ${host_imports}")
message(STATUS "exported names: ${export_names}")
if(failures)
    message(FATAL_ERROR "${BINARY}: ${failures}")
endif()
