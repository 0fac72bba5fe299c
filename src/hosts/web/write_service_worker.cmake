# Writes the service worker of a built site: its cache is named after a digest of the
# site's files, so that every build that changes one of them gets a cache of its own.
#   cmake -DSITE=folder -DTEMPLATE=sw.js.in -DFILES="a;b;c" -P write_service_worker.cmake
set(digests "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 id "${digests}")
string(SUBSTRING ${id} 0 16 ZEDIVIDUD_BUILD_ID)
# The page is kept under the folder's address ('./'), which is how it is opened.
set(quoted "'./'")
foreach(file IN LISTS FILES)
  if(NOT file STREQUAL "index.html")
    string(APPEND quoted ", '${file}'")
  endif()
endforeach()
set(ZEDIVIDUD_SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
