# tests/fuzz/<name>.cpp -> fuzz_<name>, a libFuzzer target linked with the whole game; its seed corpus is
# tests/fuzz/corpus/<name>/ and its dictionary tests/fuzz/dict/<name>.dict (both optional), which
# scripts/fuzz.sh passes to it.
if(NOT PW_FUZZ)
  return()
endif()
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${PW_ALL_LIBS})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(fuzz_${name} PRIVATE PW_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
