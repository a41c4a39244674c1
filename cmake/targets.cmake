# The game, one test binary per source folder, and the benchmarks.
file(GLOB_RECURSE app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER app_sources EXCLUDE REGEX "/web/")
add_executable(piecewise ${app_sources})
target_link_libraries(piecewise PRIVATE ${PW_ALL_LIBS} ${PW_HEAP})
target_compile_definitions(piecewise PRIVATE PW_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")

# tests/<folder>/*.cpp -> test_<folder>, linked with the library of that folder.
set(PW_TEST_FOLDERS
  "engine/math:pw_math" "engine/core:pw_core" "engine/json:pw_json" "engine/store:pw_store"
  "engine/tween:pw_tween" "engine/physics:pw_physics" "engine/input:pw_input" "engine/net:pw_net"
  "engine/audio:pw_audio" "engine/render:pw_render" "engine/ui:pw_ui" "engine/platform:pw_platform"
  "utility:game" "sdk:game" "marketing:game" "widgets:game" "game:game" "puzzle:game" "ui:game"
  "recording:game" "playable:game" "tools:game" "app:game")
file(GLOB_RECURSE support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
foreach(entry ${PW_TEST_FOLDERS})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 folder)
  list(GET parts 1 lib)
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT test_sources)
    continue()
  endif()
  string(REPLACE "/" "_" target ${folder})
  set(target test_${target})
  add_executable(${target} ${test_sources} ${support_sources})
  if(lib STREQUAL "game")
    target_link_libraries(${target} PRIVATE ${PW_ALL_LIBS} GTest::gtest GTest::gmock GTest::gtest_main PkgConfig::HTTPLIB ${PW_HEAP})
  else()
    target_link_libraries(${target} PRIVATE ${lib} GTest::gtest GTest::gmock GTest::gtest_main PkgConfig::HTTPLIB ${PW_HEAP})
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE PW_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
    PW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PW_BINARY="$<TARGET_FILE:piecewise>")
  add_dependencies(${target} piecewise)
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PW_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets")
endforeach()

# Benchmarks measure the native build; a sanitized build leaves them out.
file(GLOB_RECURSE bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(bench_sources AND NOT PW_SANITIZE)
  add_executable(piecewise_bench ${bench_sources})
  target_link_libraries(piecewise_bench PRIVATE ${PW_ALL_LIBS} benchmark::benchmark ${PW_HEAP})
  target_compile_definitions(piecewise_bench PRIVATE PW_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
    PW_BINARY="$<TARGET_FILE:piecewise>")
  add_dependencies(piecewise_bench piecewise)
endif()
