# Text as a CMake list of its lines, and back. A list would take a line apart
# at ; and keep [ ] and \ from splitting it, so those stand as placeholders
# until a line is restored.
include_guard(GLOBAL)

function(flintcache_text_lines text out)
    string(REPLACE "\\" "<BACKSLASH>" text "${text}")
    string(REPLACE ";" "<SEMICOLON>" text "${text}")
    string(REPLACE "[" "<OPEN>" text "${text}")
    string(REPLACE "]" "<CLOSE>" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(flintcache_text_line_restored line out)
    string(REPLACE "<SEMICOLON>" ";" line "${line}")
    string(REPLACE "<OPEN>" "[" line "${line}")
    string(REPLACE "<CLOSE>" "]" line "${line}")
    string(REPLACE "<BACKSLASH>" "\\" line "${line}")
    set(${out} "${line}" PARENT_SCOPE)
endfunction()
