# A trace made on one content folder, replayed after one field of one component in a scene was
# changed: the replay says the content differs, fails, and names the frame the scene came in, the
# object and the field with both values.
set(content ${WORK}/content)
set(trace ${WORK}/changed-field.trace)
file(REMOVE_RECURSE ${content})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${content})
execute_process(COMMAND ${HEDGEROW} play --fresh --seed 7 --content ${content} --script ${SCRIPT} --trace ${trace}
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the traced run failed: exit ${rc}")
endif()

# The frame in which the gameplay scene was first there.
execute_process(COMMAND gzip -dc ${trace} OUTPUT_VARIABLE records RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the trace is not gzip data")
endif()
string(REGEX MATCH "\"f\":([0-9]+),[^\n]*\"scene\":\"Gameplay\"" found "${records}")
if(NOT found)
  message(FATAL_ERROR "the trace records no load of the gameplay scene")
endif()
set(frame ${CMAKE_MATCH_1})

set(scene ${content}/scenes/Gameplay.json)
file(READ ${scene} text)
# The last level's first spare spawn point, a metre further on.
string(REPLACE "\"spares\": [[5.0, 0, 62]" "\"spares\": [[5.0, 0, 63]" changed "${text}")
if(changed STREQUAL text)
  message(FATAL_ERROR "the last level's first spare point was not found in ${scene}")
endif()
file(WRITE ${scene} "${changed}")

execute_process(COMMAND ${HEDGEROW} replay ${trace} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "replay on changed content: exit ${rc}, expected 1\n${out}${err}")
endif()
foreach(line "^the content folder [^\n]* is not the one traced"
             "\nreplay of [^\n]* differs first at frame ${frame} ")
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "the replay's report lacks \"${line}\":\n${out}")
  endif()
endforeach()
string(FIND "${out}" "\n  Levels/Level10/Point4: position [5.0,0.0,62.0] -> [5.0,0.0,63.0]\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the replay's report does not name the moved point and its position:\n${out}")
endif()
# The keyframe compared is written as changes against the one before: rebuilt whole, it differs
# from the replayed state in that one value only.
string(REGEX MATCHALL "\n  [^\n]*" differences "${out}")
list(LENGTH differences count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the replay's report names ${count} differences, expected the moved point's alone:\n${out}")
endif()
