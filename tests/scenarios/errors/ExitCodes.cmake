# The runner's exit status and error lines: usage errors exit 2, a script with failed lines exits 1
# after running to its end, naming each failed line.
function(expect_exit code)
  execute_process(COMMAND ${HEDGEROW} play --fresh ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "hedgerow play ${ARGN}: exit ${rc}, expected ${code}\n${out}${err}")
  endif()
  set(OUT "${out}" PARENT_SCOPE)
endfunction()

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
    "press    Canvas/GDPRPopup/IAccept"
    "expect   inactive Canvas/GDPRPopup/IAccept ok"
    ", 5 failed")
  string(FIND "${OUT}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the transcript lacks \"${line}\":\n${OUT}")
  endif()
endforeach()

# A save file that is not a store is set aside, with a line saying so, and the game starts afresh
# on a new profile in its place.
set(save ${CMAKE_CURRENT_BINARY_DIR}/corrupt-save.db)
file(REMOVE ${save} ${save}.corrupt-1)
file(WRITE ${save} "this is no settings store, only words in a file that is long enough to look like one")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/first-frame.txt "expect scene Splash\n")
execute_process(COMMAND ${HEDGEROW} play --save ${save} --script ${CMAKE_CURRENT_BINARY_DIR}/first-frame.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a corrupt save: exit ${rc}, expected 0\n${out}${err}")
endif()
string(FIND "${out}" "it was set aside and a fresh profile starts" at)
if(at EQUAL -1)
  message(FATAL_ERROR "a corrupt save: no line says it was set aside:\n${out}${err}")
endif()
if(NOT EXISTS ${save}.corrupt-1)
  message(FATAL_ERROR "a corrupt save was not kept beside the fresh one")
endif()
