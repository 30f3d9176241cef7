# The guide's worked example followed as written: its level record appended to a copy of chapter 1,
# and nothing else. The copy checks clean, the menu lists the level and it is played to its end; with
# one spare point fewer the checker names the record and exits 1.
include(${CMAKE_CURRENT_LIST_DIR}/../Steps.cmake)
set(content ${WORK}/content)
copy_content(${content})

file(READ ${CONTENT}/scenes/README.md guide)
string(REGEX MATCH "1\\. In `Gameplay\\.json`, append one record to[^\n]*\n\n   ```json\n([^`]*)```" found "${guide}")
if(NOT found)
  message(FATAL_ERROR "the guide's record for the new level was not found in README.md")
endif()
string(STRIP "${CMAKE_MATCH_1}" record)

# After the last level record, where the list and the record sets close.
set(scene ${content}/scenes/Gameplay.json)
replace_in_file(${scene} "\n    ]\n  },\n  \"objects\"" ",\n   ${record}\n    ]\n  },\n  \"objects\""
                "the end of the level records")

run_hedgerow(0 check --content ${content})
run_hedgerow(0 play --fresh --content ${content} --script ${SCRIPT})

# One spare point fewer: six points for seven enemies.
replace_in_file(${scene} ", [-5, 0, 50]]}\n    ]" "]}\n    ]" "the new level's last spare point")
run_hedgerow(1 check --content ${content})
expect_in("${OUT}" "scenes/Gameplay.json: at /records/levels/10: level 11's 7 enemies cannot all be spawned: \"Levels/Level11\" has 6 spawn points\n"
          "the checker does not name the short level's record")
