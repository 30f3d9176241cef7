# A trace made on one content folder, replayed after one field of one component in a scene was
# changed: the replay says the content differs, fails, and names the frame the scene came in, the
# object and the field with both values.
include(${CMAKE_CURRENT_LIST_DIR}/../Steps.cmake)
set(content ${WORK}/content)
set(trace ${WORK}/changed-field.trace)
copy_content(${content})
run_hedgerow(0 play --fresh --seed 7 --content ${content} --script ${SCRIPT} --trace ${trace})

# The frame in which the gameplay scene was first there.
read_trace(${trace} records)
string(REGEX MATCH "\"f\":([0-9]+),[^\n]*\"scene\":\"Gameplay\"" found "${records}")
if(NOT found)
  message(FATAL_ERROR "the trace records no load of the gameplay scene")
endif()
set(frame ${CMAKE_MATCH_1})

# The last level's first spare spawn point, a metre further on.
replace_in_file(${content}/scenes/Gameplay.json "\"spares\": [[5.0, 0, 62]" "\"spares\": [[5.0, 0, 63]"
                "the last level's first spare point")

run_hedgerow(1 replay ${trace})
foreach(line "^the content folder [^\n]* is not the one traced"
             "\nreplay of [^\n]* differs first at frame ${frame} ")
  if(NOT OUT MATCHES "${line}")
    message(FATAL_ERROR "the replay's report lacks \"${line}\":\n${OUT}")
  endif()
endforeach()
expect_in("${OUT}" "\n  Levels/Level10/Point4: position [5.0,0.0,62.0] -> [5.0,0.0,63.0]\n"
          "the replay's report does not name the moved point and its position")
# The keyframe compared is written as changes against the one before: rebuilt whole, it differs
# from the replayed state in that one value only.
string(REGEX MATCHALL "\n  [^\n]*" differences "${OUT}")
list(LENGTH differences count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the replay's report names ${count} differences, expected the moved point's alone:\n${OUT}")
endif()
