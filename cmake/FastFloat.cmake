# fast_float (Debian: libfast-float-dev), the correctly rounded decimal parser behind the
# standard libraries' from_chars, header-only. The target zedividud_fast_float carries
# its headers. The WebAssembly build and the builds for other processors find the package
# outside their own root and see the headers through a folder of their own: the whole of
# /usr/include would put this system's C library headers in place of their own.
if(EMSCRIPTEN OR CMAKE_CROSSCOMPILING)
  find_package(FastFloat REQUIRED CONFIG NO_CMAKE_FIND_ROOT_PATH PATHS /usr/lib/cmake /usr/share/cmake)
else()
  find_package(FastFloat REQUIRED CONFIG)
endif()
add_library(zedividud_fast_float INTERFACE)
if(EMSCRIPTEN OR CMAKE_CROSSCOMPILING)
  get_target_property(fast_float_include FastFloat::fast_float INTERFACE_INCLUDE_DIRECTORIES)
  set(own_include ${PROJECT_BINARY_DIR}/fast_float_include)
  file(MAKE_DIRECTORY ${own_include})
  file(CREATE_LINK ${fast_float_include}/fast_float ${own_include}/fast_float SYMBOLIC)
  target_include_directories(zedividud_fast_float SYSTEM INTERFACE ${own_include})
else()
  target_link_libraries(zedividud_fast_float INTERFACE FastFloat::fast_float)
endif()
