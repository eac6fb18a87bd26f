# Runs a command that must fail with a message matching EXPECT.
# Usage: cmake -DCOMMAND="a;b;c" -DEXPECT=regex -P CheckCommandFails.cmake
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0)
    message(FATAL_ERROR "succeeded, but should have failed:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "failed without the expected message \"${EXPECT}\":\n${out}${err}")
endif()
message(STATUS "exit ${rc}: ${err}")
