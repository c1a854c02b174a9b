# cmake -DLUPDATE=... -DROOT=<project root> -DDIRS=app,generation,... -DWORK=<scratch folder>
#       [-DTS=<translation to check>] -P check-lupdate.cmake
# Runs lupdate over the source folders into a scratch .ts and fails on any warning and on any
# text outside the context "MainWindow". With TS, the scratch file starts as a copy of TS: then
# every text of the sources must already be in TS (nothing new), nothing in TS may be gone from
# the sources, and no entry may be unfinished.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(out ${WORK}/check.ts)
if(TS)
    configure_file(${TS} ${out} COPYONLY)
endif()
string(REPLACE "," ";" DIRS "${DIRS}")
execute_process(COMMAND ${LUPDATE} -I ${ROOT} -locations relative ${DIRS} -ts ${out}
    WORKING_DIRECTORY ${ROOT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed (exit ${rc}):\n${stdout}${stderr}")
endif()
# What lupdate says on a clean run: the folders it scans and the counts it found.
string(REGEX REPLACE "Scanning directory '[^'\n]*'\\.\\.\\.\n" "" said "${stdout}${stderr}")
string(REGEX REPLACE "Updating '[^'\n]*'\\.\\.\\.\n" "" said "${said}")
string(REGEX REPLACE " *Found [0-9]+ source text\\(s\\) \\([0-9]+ new and [0-9]+ already existing\\)\n" "" said "${said}")
string(REGEX REPLACE " *(Removed|Kept) [0-9]+ obsolete entries\n" "" said "${said}")
string(REGEX REPLACE " *Same-text heuristic provided [0-9]+ translation\\(s\\)\n" "" said "${said}")
string(REGEX REPLACE " *Number heuristic provided [0-9]+ translation\\(s\\)\n" "" said "${said}")
string(STRIP "${said}" said)
if(NOT said STREQUAL "")
    message(FATAL_ERROR "lupdate warned:\n${said}")
endif()
message(STATUS "${stdout}")

file(READ ${out} ts)
string(REGEX MATCHALL "<name>[^<]*</name>" contexts "${ts}")
list(REMOVE_DUPLICATES contexts)
if(NOT contexts STREQUAL "<name>MainWindow</name>")
    message(FATAL_ERROR "texts outside the context MainWindow: ${contexts}")
endif()
string(REGEX MATCH "Found ([0-9]+) source text" found "${stdout}")
if(NOT CMAKE_MATCH_1 GREATER 0)
    message(FATAL_ERROR "lupdate found no texts:\n${stdout}")
endif()

if(TS)
    string(REGEX MATCH "\\(([0-9]+) new and" new "${stdout}")
    if(NOT CMAKE_MATCH_1 EQUAL 0)
        message(FATAL_ERROR "${CMAKE_MATCH_1} text(s) of the sources are not in ${TS}: run lupdate and translate them")
    endif()
    # Texts lupdate no longer finds are marked "vanished" or "obsolete"; texts without a
    # translation are "unfinished".
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*(<oldsource>[^<]*</oldsource>[ \n]*)?(<comment>[^<]*</comment>[ \n]*)?<translation type=\"(unfinished|vanished|obsolete)\"" open "${ts}")
    if(open)
        string(REPLACE ";" "\n" open "${open}")
        message(FATAL_ERROR "entries of ${TS} that are unfinished or gone from the sources:\n${open}")
    endif()
endif()
