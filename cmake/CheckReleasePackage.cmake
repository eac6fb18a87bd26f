cmake_policy(SET CMP0007 NEW)
# Builds the release zip with CPack and checks what a player downloads:
# flintcache.asi and the player's readme at its root, nothing else.
# Usage: cmake -DBUILD_DIR=... -DVERSION=... -P CheckReleasePackage.cmake
set(work ${BUILD_DIR}/package-check)
file(REMOVE_RECURSE ${work})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${work}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${out}${err}")
endif()
set(zip ${work}/flintcache-${VERSION}.zip)
if(NOT EXISTS ${zip})
    message(FATAL_ERROR "no ${zip}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" entries "${listing}")
list(REMOVE_ITEM entries "")
list(SORT entries)
if(NOT entries STREQUAL "README.txt;flintcache.asi")
    message(FATAL_ERROR "the zip holds [${entries}], expected [README.txt;flintcache.asi]")
endif()
message(STATUS "${zip}: ${entries}")
