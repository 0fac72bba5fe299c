# The reading stage of the class summary: a playback trace read into a summary, and its
# CSV and JSON. No engine in it, so that the review page's small program is built from
# these files alone (src/hosts/web); the session floor's library has them too.
set(zedividud_summary_reading_sources class_summary.cpp summary_csv.cpp json_text.cpp playback_trace.cpp trace_reading.cpp)
list(TRANSFORM zedividud_summary_reading_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
