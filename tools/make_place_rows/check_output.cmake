# Runs the tool into a temporary file and compares it with the committed rows file.
execute_process(COMMAND ${TOOL} ${SOURCE}/data/outline/outline.txt ${SOURCE}/data/gazetteer/places.tsv ${OUTPUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_place_rows failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${SOURCE}/src/mapdata/builtin_rows.cpp
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "src/mapdata/builtin_rows.cpp differs from the tool's output ${OUTPUT}; rerun the tool")
endif()
