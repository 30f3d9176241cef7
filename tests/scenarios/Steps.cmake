# Steps the scenario scripts run with `cmake -P` share. HEDGEROW is the runner.

# A fresh copy of the content folder CONTENT at DEST, for a script that edits it.
function(copy_content dest)
  file(REMOVE_RECURSE ${dest})
  get_filename_component(parent ${dest} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(COPY ${CONTENT}/ DESTINATION ${dest})
endfunction()

# Runs `hedgerow ARGS...` and fails unless it exits with CODE; what it printed is left in OUT and ERR.
function(run_hedgerow code)
  execute_process(COMMAND ${HEDGEROW} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL code)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "hedgerow ${command}: exit ${rc}, expected ${code}\n${out}${err}")
  endif()
  set(OUT "${out}" PARENT_SCOPE)
  set(ERR "${err}" PARENT_SCOPE)
endfunction()

# Fails with WHAT unless TEXT holds NEEDLE, as it is (not as a pattern).
function(expect_in text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: \"${needle}\" not found in:\n${text}")
  endif()
endfunction()

# Replaces FROM with TO in FILE; fails naming WHAT when FROM is not there.
function(replace_in_file file from to what)
  file(READ ${file} text)
  string(REPLACE "${from}" "${to}" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "${what} was not found in ${file}")
  endif()
  file(WRITE ${file} "${changed}")
endfunction()

# The records of the trace FILE, unpacked, in VAR.
function(read_trace file var)
  execute_process(COMMAND gzip -dc ${file} OUTPUT_VARIABLE records RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${file} is not a readable trace")
  endif()
  set(${var} "${records}" PARENT_SCOPE)
endfunction()
