# The browser build, configured by scripts/web.sh with emcmake: one program, game.js + game.wasm +
# game.data (the assets and fonts), from the game's sources with the browser forms (the web/
# sub-folders) in place of the parts bound to the desktop: the window, SQLite, libcurl, OpenSSL,
# process spawning. Only what the game needs is compiled: no tools, benchmarks or sub-commands.
#   PW_WEB_INCLUDE  folder of symlinks to the header-only Debian libraries (nlohmann, stb)
#   PW_MBEDTLS_DIR  mbed TLS source tree (Debian's source package), for the cipher's MD5, DES, Base64
#   PW_WEB_OUT      where game.js, game.wasm and game.data go
#   PW_FONT_DIR     the DejaVu fonts packed with the assets
set(PW_WEB_INCLUDE "" CACHE PATH "header-only libraries for em++")
set(PW_MBEDTLS_DIR "" CACHE PATH "mbed TLS source tree")
set(PW_WEB_OUT "${CMAKE_BINARY_DIR}/out" CACHE PATH "output folder of the program")
set(PW_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "folder of DejaVuSans.ttf")

# Folders compiled whole, less the files of the desktop forms; each folder's web/ forms are added.
set(PW_WEB_FOLDERS engine game puzzle ui utility widgets marketing sdk recording playable)
set(PW_WEB_NATIVE_ONLY
  engine/store/SqliteDatabase.cpp engine/store/SqliteStore.cpp engine/store/Outbox.cpp
  engine/net/Http.cpp engine/net/Reachability.cpp
  engine/platform/Window.cpp engine/render/GlContext.cpp
  utility/CipherCrypto.cpp
  marketing/core/Utilities/BrowserOpener.cpp
  sdk/CollectorDelivery.cpp)
set(PW_WEB_APP app/Autoplayer.cpp app/InputSetup.cpp app/MarketingServices.cpp app/Options.cpp app/Scene.cpp)

set(web_sources "")
foreach(folder ${PW_WEB_FOLDERS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND web_sources ${found})
endforeach()
foreach(f ${PW_WEB_NATIVE_ONLY})
  list(REMOVE_ITEM web_sources ${CMAKE_SOURCE_DIR}/${f})
endforeach()
file(GLOB_RECURSE app_web CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
foreach(f ${PW_WEB_APP})
  list(APPEND app_web ${CMAKE_SOURCE_DIR}/${f})
endforeach()

# mbed TLS: the three primitives and what they call, as its own library with its own warnings off.
set(mbed ${PW_MBEDTLS_DIR}/library)
add_library(pw_web_mbedtls STATIC ${mbed}/md5.c ${mbed}/des.c ${mbed}/base64.c ${mbed}/platform_util.c
  ${mbed}/constant_time.c)
target_include_directories(pw_web_mbedtls SYSTEM PUBLIC ${PW_MBEDTLS_DIR}/include)
target_compile_options(pw_web_mbedtls PRIVATE -w)

# The browser forms share the desktop headers, whose private members for the desktop transports
# (worker threads, libcurl handles) go unused here.
set(PW_WEB_COMPILE -fexceptions -Wno-deprecated-experimental-coroutine -Wno-unused-private-field)
add_executable(game ${web_sources} ${app_web})
target_include_directories(game PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(game SYSTEM PRIVATE ${PW_WEB_INCLUDE} ${PW_WEB_INCLUDE}/stb ${CMAKE_SOURCE_DIR}/web/include)
target_compile_options(game PRIVATE ${PW_WEB_COMPILE})
target_compile_definitions(game PRIVATE PW_ASSETS_DIR="/assets")
target_link_libraries(game PRIVATE pw_web_mbedtls)
set_target_properties(game PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PW_WEB_OUT} SUFFIX ".js")

# Link: WebGL2 only, fetch, OpenAL over Web Audio, a growing heap, C++ exceptions, the page's entry
# points; the assets folder and the two fonts packed into game.data, loaded before main.
set(PW_WEB_EXPORTS _main _malloc _free _pw_frame _pw_state _pw_progress _pw_ui_point _pw_next_piece)
string(REPLACE ";" "," exports "${PW_WEB_EXPORTS}")
target_link_options(game PRIVATE
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFETCH=1 -lopenal
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=${exports}
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PW_FONT_DIR}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${PW_FONT_DIR}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
# The clip recorder's music tracks (assets/audio/*.wav, beside the game's own sounds in audio/game/)
# serve `piecewise record` only, which the browser has not: they stay out of the download.
file(GLOB clip_music ${CMAKE_SOURCE_DIR}/assets/audio/*.wav)
foreach(track ${clip_music})
  target_link_options(game PRIVATE "SHELL:--exclude-file ${track}")
endforeach()
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/assets)
