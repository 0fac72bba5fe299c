# Plays one committed recording in zedividud-replay in a fresh directory: every checksum
# must match to the recorded end, and the final picture, grid and state are written.
# Needs -DTOOL=... -DRECORDING=... -DWORK=...
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} --recording ${RECORDING} --final-snap final.pbm --final-state state.txt
                        --tones tones.log
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "0" OR NOT out MATCHES "checksums matched, ended " OR NOT err STREQUAL "")
  message(FATAL_ERROR "${RECORDING}: exit status ${status}\nstandard output:\n${out}standard error:\n${err}")
endif()
foreach(name final.pbm state.txt tones.log)
  if(NOT EXISTS ${WORK}/${name})
    message(FATAL_ERROR "${RECORDING}: ${name} was not written")
  endif()
endforeach()
