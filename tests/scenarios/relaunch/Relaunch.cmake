# Plays first.txt and then second.txt on one save file, as two launches of the game: what the
# first run stored is what the second run's menus show.
file(REMOVE ${SAVE} ${SAVE}-wal ${SAVE}-shm)
foreach(run first second)
  execute_process(COMMAND ${HEDGEROW} play --save ${SAVE} --seed 7 --script ${DIR}/${run}.txt
                  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${run} run exited with ${rc}:\n${out}")
  endif()
endforeach()
file(REMOVE ${SAVE} ${SAVE}-wal ${SAVE}-shm)
