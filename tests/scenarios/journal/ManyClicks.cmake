# A long session's sounds: the audio journal keeps only its latest entries, dropping the older half
# once it is full, and what the latest press made the player hear must still be found after that.
# The menu's options are opened and closed until the clicks have filled the journal a few times over.
include(${CMAKE_CURRENT_LIST_DIR}/../Steps.cmake)
set(pair "press Canvas/MainScreen/Option\nexpect played click 1\npress Canvas/OptionsDialog/Close\nexpect played click 1\n")
string(REPEAT "${pair}" 12000 pairs)
file(WRITE ${SCRIPT} "goto ClassicMenu\nwait 0.3\n${pairs}")
run_hedgerow(0 play --fresh --seed 7 --script ${SCRIPT})
