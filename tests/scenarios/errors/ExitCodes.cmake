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
