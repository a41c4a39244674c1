# Sanitizer and fuzzer switches (Clang only). One build serves the sanitized test suite and the fuzz
# targets: every object is built with ASan+UBSan and libFuzzer's coverage hooks (-fsanitize=fuzzer-no-link),
# and only the fuzz targets link libFuzzer's main (-fsanitize=fuzzer, see cmake/fuzzers.cmake).
#   -DPW_SANITIZE=ON   ASan + UBSan (float-cast-overflow included), any report fatal
#   -DPW_FUZZ=ON       also libFuzzer instrumentation and the targets of tests/fuzz/ (implies PW_SANITIZE)
option(PW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (Clang)" OFF)
option(PW_FUZZ "Build the libFuzzer targets of tests/fuzz (Clang; implies PW_SANITIZE)" OFF)
if(PW_FUZZ)
  set(PW_SANITIZE ON)
endif()

if(PW_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PW_SANITIZE and PW_FUZZ need Clang: configure with CC=clang CXX=clang++")
  endif()
  set(PW_SANITIZERS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  # -O1 and line tables only: symbolized reports at a much smaller build cost than -O2 -g.
  foreach(config RELWITHDEBINFO RELEASE DEBUG)
    set(CMAKE_C_FLAGS_${config} "-O1 -gline-tables-only -DNDEBUG")
    set(CMAKE_CXX_FLAGS_${config} "-O1 -gline-tables-only -DNDEBUG")
  endforeach()
  add_compile_options(${PW_SANITIZERS} -fno-omit-frame-pointer)
  add_link_options(${PW_SANITIZERS})
  if(PW_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
