# The front page's picture is the sandbox's plot of the built-in street as
# the sandbox draws it now.
# Usage: cmake -DSANDBOX=... -DPICTURE=docs/busy-street.svg -DWORK=dir -P CheckPictureIsCurrent.cmake
file(MAKE_DIRECTORY ${WORK})
set(drawn ${WORK}/busy-street.svg)
execute_process(COMMAND ${SANDBOX} --native --plot ${drawn} OUTPUT_QUIET ERROR_VARIABLE err
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the sandbox could not draw the street (exit ${rc}): ${err}")
endif()
file(SHA256 ${drawn} now)
set(then "")
if(EXISTS ${PICTURE})
    file(SHA256 ${PICTURE} then)
endif()
if(NOT now STREQUAL then)
    message(FATAL_ERROR "${PICTURE} is not the plot the sandbox draws now: run scripts/texts.sh")
endif()
