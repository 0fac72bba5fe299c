# fast_float (Debian: libfast-float-dev), the correctly rounded decimal parser behind the
# standard libraries' from_chars, header-only. The target zedividud_fast_float carries
# its headers. The WebAssembly build finds the package outside emscripten's own root and
# sees the headers through a folder of their own: the whole of /usr/include would put
# the system's C library headers in place of emscripten's.
if(EMSCRIPTEN)
  find_package(FastFloat REQUIRED CONFIG NO_CMAKE_FIND_ROOT_PATH PATHS /usr/lib/cmake /usr/share/cmake)
else()
  find_package(FastFloat REQUIRED CONFIG)
endif()
add_library(zedividud_fast_float INTERFACE)
if(EMSCRIPTEN)
  get_target_property(fast_float_include FastFloat::fast_float INTERFACE_INCLUDE_DIRECTORIES)
  set(own_include ${PROJECT_BINARY_DIR}/fast_float_include)
  file(MAKE_DIRECTORY ${own_include})
  file(CREATE_LINK ${fast_float_include}/fast_float ${own_include}/fast_float SYMBOLIC)
  target_include_directories(zedividud_fast_float SYSTEM INTERFACE ${own_include})
else()
  target_link_libraries(zedividud_fast_float INTERFACE FastFloat::fast_float)
endif()
