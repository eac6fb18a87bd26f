# Runs a command that must exit 0 with output matching EXPECT.
# Usage: cmake -DCOMMAND="a;b;c" -DEXPECT=regex -P CheckCommandSucceeds.cmake
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit ${rc}, but should have succeeded:\n${out}${err}")
endif()
if(NOT "${out}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "succeeded without the expected output \"${EXPECT}\":\n${out}${err}")
endif()
