# Traces SCRIPT and replays the trace on the same build: every frame's state hash must match.
include(${CMAKE_CURRENT_LIST_DIR}/../Steps.cmake)
get_filename_component(name ${SCRIPT} NAME_WE)
set(trace ${WORK}/${name}.trace)
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${HEDGEROW} play --fresh --seed 7 --script ${SCRIPT} --trace ${trace}
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE rc)
if(NOT EXISTS ${trace})
  message(FATAL_ERROR "hedgerow play --trace wrote no trace (exit ${rc})")
endif()
run_hedgerow(0 replay ${trace})
if(NOT OUT MATCHES "^replay of [^\n]*: [1-9][0-9]* frames identical")
  message(FATAL_ERROR "replay of ${name} printed no summary:\n${OUT}${ERR}")
endif()
