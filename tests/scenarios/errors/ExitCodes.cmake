# The runner's exit status and error lines: usage errors exit 2, a script with failed lines exits 1
# after running to its end, naming each failed line.
include(${CMAKE_CURRENT_LIST_DIR}/../Steps.cmake)
macro(expect_exit code)
  run_hedgerow(${code} play --fresh ${ARGN})
endmacro()

expect_exit(2 --fps 0)
expect_exit(2 --no-such-option)
expect_exit(2 --script ${DIR}/no-such-script.txt)
expect_exit(1 --script ${DIR}/mistakes.txt)
set(name ${DIR}/mistakes.txt)
foreach(line
    "${name}:2: unknown command \"jump\""
    "${name}:3: usage: wait SECONDS"
    "${name}:4: no usable button \"Nowhere\" on screen"
    "${name}:5: button \"Ok\" is visible but cannot be used now"
    "${name}:6: expected scene Nowhere, found Splash"
    "${name}:7: wait 40000000: 40000000 s is more than one command may simulate (10000000 frames, 166667 s at 60 fps)"
    "${name}:8: frames 2147483647: more than the 10000000 frames one command may simulate"
    "${name}:9: set gun: 2147483647 is not a number from 0 to 999"
    "${name}:10: fight 1e300: 1e+300 s is more than one command may simulate"
    "${name}:11: usage: press NAME [N]"
    "press    Canvas/GDPRPopup/IAccept"
    "expect   inactive Canvas/GDPRPopup/IAccept ok"
    "${name}:14: \"Label\" names 6 objects; give a path"
    "${name}:15: no object \"Canvas/NoSuch\" in scene Splash"
    ", 12 failed")
  expect_in("${OUT}" "${line}" "the transcript of mistakes.txt")
endforeach()

# A content folder without the game names the folder.
execute_process(COMMAND ${HEDGEROW} play --fresh --content ${CMAKE_CURRENT_BINARY_DIR}/no-such-content
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT "${out}${err}" MATCHES "content folder [^\n]*no-such-content has no first scene")
  message(FATAL_ERROR "a missing content folder: exit ${rc}, expected 1 naming the folder\n${out}${err}")
endif()

# A save file that is not a store is set aside, with a line saying so, and the game starts afresh
# on a new profile in its place.
set(save ${CMAKE_CURRENT_BINARY_DIR}/corrupt-save.db)
file(REMOVE ${save} ${save}.corrupt-1)
file(WRITE ${save} "this is no settings store, only words in a file that is long enough to look like one")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/first-frame.txt "expect scene Splash\n")
run_hedgerow(0 play --save ${save} --script ${CMAKE_CURRENT_BINARY_DIR}/first-frame.txt)
expect_in("${OUT}" "it was set aside and a fresh profile starts" "a corrupt save")
if(NOT EXISTS ${save}.corrupt-1)
  message(FATAL_ERROR "a corrupt save was not kept beside the fresh one")
endif()

# Under --json a script line that is not UTF-8 is an error of its own line, and the script goes on.
expect_exit(1 --json --script ${DIR}/not_utf8.txt)
string(REGEX MATCHALL "scene Splash ok" oks "${OUT}")
list(LENGTH oks n)
string(FIND "${OUT}" "not_utf8.txt:2: no usable button" at)
if(NOT n EQUAL 2 OR at EQUAL -1)
  message(FATAL_ERROR "a line that is not UTF-8 stopped the JSON transcript:\n${OUT}")
endif()

# A log that cannot be written is a usage error; a transcript or a log cut short by a full disk
# fails the run instead of ending it with 0.
expect_exit(2 --log ${CMAKE_CURRENT_BINARY_DIR}/no-such-folder/hedgerow.log)
if(EXISTS /dev/full)
  execute_process(COMMAND ${HEDGEROW} play --fresh --script ${DIR}/../determinism/menus_and_shop.txt
                  OUTPUT_FILE /dev/full ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "the transcript could not be written")
    message(FATAL_ERROR "a transcript to a full disk: exit ${rc}, expected 1 with a message\n${err}")
  endif()
  execute_process(COMMAND ${HEDGEROW} play --fresh --log /dev/full --script ${CMAKE_CURRENT_BINARY_DIR}/first-frame.txt
                  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "the log /dev/full could not be written")
    message(FATAL_ERROR "a log to a full disk: exit ${rc}, expected 1 with a message\n${err}")
  endif()
  # The trace is compressed and written on a thread of its own: what fails there fails the run.
  execute_process(COMMAND ${HEDGEROW} play --fresh --trace /dev/full --script ${DIR}/../chapter1_fight.txt
                  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "the trace /dev/full could not be written in full")
    message(FATAL_ERROR "a trace to a full disk: exit ${rc}, expected 1 with a message\n${err}")
  endif()
endif()

# Two games on one save at once: one plays, the other is refused with exit 3 and a message,
# instead of both playing and one's progress silently overwriting the other's.
set(shared ${CMAKE_CURRENT_BINARY_DIR}/shared-save.db)
file(REMOVE ${shared} ${shared}-wal ${shared}-shm)
# Seconds of wall time: longer than the second game tries to open (a second) before it gives way.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/hold-save.txt "wait 100000\nwait 100000\nwait 100000\nwait 100000\n")
# A save played on before, as a player's is.
execute_process(COMMAND ${HEDGEROW} play --save ${shared} --script ${CMAKE_CURRENT_BINARY_DIR}/first-frame.txt
                OUTPUT_QUIET ERROR_QUIET)
# Side by side and started in the same instant (the first one's transcript is not piped into the
# second): exactly one of them plays.
execute_process(COMMAND sh -c "exec \"$0\" play --save \"$1\" --script \"$2\" > /dev/null" ${HEDGEROW} ${shared}
                        ${CMAKE_CURRENT_BINARY_DIR}/hold-save.txt
                COMMAND sh -c "exec \"$0\" play --save \"$1\" --script \"$2\"" ${HEDGEROW} ${shared}
                        ${CMAKE_CURRENT_BINARY_DIR}/hold-save.txt
                OUTPUT_QUIET ERROR_VARIABLE err RESULTS_VARIABLE codes)
list(SORT codes)
if(NOT codes STREQUAL "0;3" OR NOT err MATCHES "is in use by another process")
  message(FATAL_ERROR "two games on one save: exits ${codes}, expected 0 and 3\n${err}")
endif()
