# Traces SCRIPT and replays the trace on the same build: every frame's state hash must match.
include(${CMAKE_CURRENT_LIST_DIR}/../Steps.cmake)
get_filename_component(name ${SCRIPT} NAME_WE)
set(trace ${WORK}/${name}.trace)
file(MAKE_DIRECTORY ${WORK})
# Every scenario passes, traced as well (the trace is written on a thread of its own).
run_hedgerow(0 play --fresh --seed 7 --script ${SCRIPT} --trace ${trace})
if(NOT EXISTS ${trace})
  message(FATAL_ERROR "hedgerow play --trace wrote no trace")
endif()
# The replay also checks that the hash kept from frame to frame is the one taken from scratch.
run_hedgerow(0 replay --check-hashes ${trace})
if(NOT OUT MATCHES "^replay of [^\n]*: [1-9][0-9]* frames identical")
  message(FATAL_ERROR "replay of ${name} printed no summary:\n${OUT}${ERR}")
endif()
