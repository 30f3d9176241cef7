# Plays SCRIPT twice with one seed and compares the two JSON transcripts, leaving out the summary
# (its speed is measured on the wall clock).
foreach(run 1 2)
  execute_process(COMMAND ${HEDGEROW} play --fresh --seed 11 --json --script ${SCRIPT}
                  OUTPUT_VARIABLE out${run} RESULT_VARIABLE rc${run})
  if(NOT rc${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc${run}}:\n${out${run}}")
  endif()
  string(REGEX REPLACE "[^\n]*\"summary\"[^\n]*\n?" "" out${run} "${out${run}}")
endforeach()
string(LENGTH "${out1}" length)
if(length LESS 1000)
  message(FATAL_ERROR "the transcript is too short to compare:\n${out1}")
endif()
if(NOT out1 STREQUAL out2)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/transcript1.jsonl "${out1}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/transcript2.jsonl "${out2}")
  message(FATAL_ERROR "two runs with one seed differ; see transcript1.jsonl and transcript2.jsonl in ${CMAKE_CURRENT_BINARY_DIR}")
endif()
