# One static library per source folder. pw_module(NAME FOLDER [DEPS...]) gathers FOLDER/*.cpp;
# a folder with no sources yet gives an interface library, so the table below can list every
# subsystem up front. Cycles between game folders are fine: CMake repeats static libraries.
# Sources under a web/ sub-folder are the browser forms of their folder (cmake/web.cmake builds them).
include_directories(SYSTEM ${STB_INCLUDE_DIR})

function(pw_module name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/web/")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

pw_module(pw_math      engine/math)
pw_module(pw_core      engine/core      pw_math nlohmann_json::nlohmann_json Threads::Threads)
pw_module(pw_json      engine/json      pw_core)
pw_module(pw_store     engine/store     pw_core SQLite::SQLite3)
pw_module(pw_tween     engine/tween     pw_core)
pw_module(pw_physics   engine/physics   pw_core)
pw_module(pw_input     engine/input     pw_core)
pw_module(pw_net       engine/net       pw_core CURL::libcurl)
pw_module(pw_audio     engine/audio     pw_core PkgConfig::OPENAL)
pw_module(pw_ui        engine/ui        pw_core pw_tween pw_input)
pw_module(pw_render    engine/render    pw_core pw_json pw_tween pw_physics pw_input pw_ui PkgConfig::EGL PkgConfig::GLES)
pw_module(pw_platform  engine/platform  pw_core pw_input pw_render PkgConfig::GLFW PkgConfig::EGL)

set(PW_ENGINE pw_core pw_json pw_store pw_tween pw_physics pw_input pw_net pw_audio pw_ui pw_render pw_platform)
pw_module(pw_utility   utility          ${PW_ENGINE} OpenSSL::Crypto)
pw_module(pw_sdk       sdk              ${PW_ENGINE})
pw_module(pw_marketing marketing        ${PW_ENGINE} pw_utility pw_sdk)
pw_module(pw_widgets   widgets          ${PW_ENGINE} pw_utility)
pw_module(pw_game      game             ${PW_ENGINE} pw_utility pw_marketing)
pw_module(pw_puzzle    puzzle           ${PW_ENGINE} pw_utility pw_game)
pw_module(pw_gameui    ui               ${PW_ENGINE} pw_utility pw_game pw_puzzle pw_widgets pw_marketing)
pw_module(pw_recording recording        ${PW_ENGINE} pw_utility pw_widgets)
pw_module(pw_playable  playable         ${PW_ENGINE} pw_utility pw_game pw_puzzle pw_gameui pw_recording pw_marketing)
pw_module(pw_tools     tools            pw_gameui pw_puzzle pw_game)

# Game folders call each other (game <-> puzzle <-> ui), so executables link them as one group.
set(PW_GAME_LIBS pw_utility pw_sdk pw_marketing pw_widgets pw_game pw_puzzle pw_gameui pw_recording pw_playable pw_tools)
set(PW_ALL_LIBS ${PW_ENGINE} "$<LINK_GROUP:RESCAN,${PW_GAME_LIBS}>")
