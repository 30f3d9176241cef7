# Plays first.txt and then second.txt on one save file, as two launches of the game: what the
# first run stored is what the second run's menus show.
include(${CMAKE_CURRENT_LIST_DIR}/../Steps.cmake)
file(REMOVE ${SAVE} ${SAVE}-wal ${SAVE}-shm)
foreach(run first second)
  run_hedgerow(0 play --save ${SAVE} --seed 7 --script ${DIR}/${run}.txt)
endforeach()
file(REMOVE ${SAVE} ${SAVE}-wal ${SAVE}-shm)
