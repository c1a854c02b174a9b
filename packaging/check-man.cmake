# cmake -DGROFF=groff -DPAGE=zentavo.1 -P check-man.cmake
# Renders the man page with groff, all warnings on, for a UTF-8 terminal (as man does in a
# UTF-8 locale) and a plain ASCII one, and fails on any message.
if(NOT GROFF)
    set(GROFF groff)
endif()
foreach(device utf8 ascii)
    execute_process(COMMAND ${GROFF} -man -T${device} -ww -z ${PAGE}
        RESULT_VARIABLE rc ERROR_VARIABLE messages)
    if(NOT rc EQUAL 0 OR NOT messages STREQUAL "")
        message(FATAL_ERROR "groff -T${device} on ${PAGE} (exit ${rc}):\n${messages}")
    endif()
    message(STATUS "groff -man -T${device} -ww: ${PAGE} renders without warnings")
endforeach()
