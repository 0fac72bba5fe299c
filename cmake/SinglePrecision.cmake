# Single precision stays single on every processor, so every build plays the same game:
# - no fused multiply-adds, which round once where a product and a sum round twice
#   (GCC fuses by default for C++ on aarch64 and other processors that have them);
# - no excess precision: a float result is rounded to float at once, not kept in 80-bit
#   x87 registers. On 32-bit x86 that needs SSE2 arithmetic, added here when the
#   compiler would otherwise use the x87; a compiler that cannot is refused.
add_compile_options(-ffp-contract=off)

include(CheckCXXSourceCompiles)
set(zed_float_check [[
#include <cfloat>
#if FLT_EVAL_METHOD != 0
#error floating-point results carry excess precision
#endif
int main() { return 0; }
]])
check_cxx_source_compiles("${zed_float_check}" ZEDIVIDUD_FLOAT_EVAL_EXACT)
if(NOT ZEDIVIDUD_FLOAT_EVAL_EXACT)
  set(CMAKE_REQUIRED_FLAGS "-msse2 -mfpmath=sse")
  check_cxx_source_compiles("${zed_float_check}" ZEDIVIDUD_FLOAT_EVAL_EXACT_WITH_SSE2)
  unset(CMAKE_REQUIRED_FLAGS)
  if(ZEDIVIDUD_FLOAT_EVAL_EXACT_WITH_SSE2)
    message(STATUS "Floating point: SSE2 arithmetic (-msse2 -mfpmath=sse) instead of the x87")
    add_compile_options(-msse2 -mfpmath=sse)
  else()
    message(FATAL_ERROR
      "This compiler keeps floating-point results in excess precision (FLT_EVAL_METHOD is not 0), "
      "and -msse2 -mfpmath=sse does not change that. ZEDIVIDUD needs every single-precision "
      "result rounded to single precision, or it plays a different game than on other "
      "processors. Use a compiler or flags with FLT_EVAL_METHOD 0 (on 32-bit x86: SSE2 "
      "arithmetic).")
  endif()
endif()
