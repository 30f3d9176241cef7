# The guide's worked example followed as written: its level record appended to a copy of chapter 1,
# and nothing else. The copy checks clean, the menu lists the level and it is played to its end; with
# one spare point fewer the checker names the record and exits 1.
set(content ${WORK}/content)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${content})

file(READ ${CONTENT}/scenes/README.md guide)
string(REGEX MATCH "1\\. In `Gameplay\\.json`, append one record to[^\n]*\n\n   ```json\n([^`]*)```" found "${guide}")
if(NOT found)
  message(FATAL_ERROR "the guide's record for the new level was not found in README.md")
endif()
string(STRIP "${CMAKE_MATCH_1}" record)

set(scene ${content}/scenes/Gameplay.json)
file(READ ${scene} text)
# The end of the level records: the last record, then the list and the record sets close.
string(FIND "${text}" "\n    ]\n  },\n  \"objects\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the end of the level records was not found in ${scene}")
endif()
string(SUBSTRING "${text}" 0 ${at} head)
string(SUBSTRING "${text}" ${at} -1 tail)
file(WRITE ${scene} "${head},\n   ${record}${tail}")

execute_process(COMMAND ${HEDGEROW} check --content ${content} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the guide's new level does not check clean: exit ${rc}\n${out}")
endif()
execute_process(COMMAND ${HEDGEROW} play --fresh --content ${content} --script ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the guide's new level was not played through: exit ${rc}\n${out}${err}")
endif()

# One spare point fewer: six points for seven enemies.
file(READ ${scene} text)
string(REPLACE ", [-5, 0, 50]]}\n    ]" "]}\n    ]" short "${text}")
if(short STREQUAL text)
  message(FATAL_ERROR "the new level's last spare point was not found")
endif()
file(WRITE ${scene} "${short}")
execute_process(COMMAND ${HEDGEROW} check --content ${content} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a level short of spawn points: exit ${rc}, expected 1\n${out}")
endif()
string(FIND "${out}" "scenes/Gameplay.json: at /records/levels/10: level 11's 7 enemies cannot all be spawned: \"Levels/Level11\" has 6 spawn points\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the checker does not name the short level's record:\n${out}")
endif()
