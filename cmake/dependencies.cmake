# Outside libraries, all from Debian packages (see scripts/setup.sh).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # test servers
find_path(STB_INCLUDE_DIR stb_truetype.h PATHS /usr/include/stb REQUIRED)
# The C heap of the native programs. jemalloc serves each size class from slabs of its own, so the
# many same-sized blocks a level makes together (its transforms, colliders, trails and their lists)
# lie side by side in build order, and a per-frame pass over one kind reads memory in order instead
# of hopping across every other part of every piece. Sanitized builds keep the sanitizers' heap.
if(NOT PW_SANITIZE)
  pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
  set(PW_HEAP PkgConfig::JEMALLOC)
endif()
