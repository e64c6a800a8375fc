# The browser build (emscripten, through scripts/web). Compiled libraries come from
# PW_WEB_DEPS, which web/build-deps.sh fills from Debian's source packages; header-only ones
# (glm, nlohmann-json, stb, CLI11) from their Debian packages through a folder of links of our
# own, never through /usr/include, whose C headers are the host's.
set(PW_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web (scripts/web)")
if(NOT PW_WEB_DEPS OR NOT EXISTS ${PW_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "PW_WEB_DEPS must name the prefix web/build-deps.sh made; run scripts/web")
endif()

list(APPEND CMAKE_FIND_ROOT_PATH ${PW_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${PW_WEB_DEPS})
# pkg-config answers for the web libraries only.
set(ENV{PKG_CONFIG_LIBDIR} ${PW_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(PW_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${PW_WEB_HEADERS})
foreach(folder glm nlohmann stb CLI)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing; run scripts/setup --web")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${PW_WEB_HEADERS}/${folder} SYMBOLIC)
endforeach()
# web/include: what emscripten's C++ library lacks (<coroutine>).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include ${PW_WEB_HEADERS} ${PW_WEB_DEPS}/include)
# Ahead of emscripten's own SDL 1 headers, which its compiler searches first.
include_directories(BEFORE ${PW_WEB_DEPS}/include/SDL2)

# find_package for the header-only libraries: small configs that name the folder above.
foreach(package glm nlohmann_json)
  set(config ${CMAKE_BINARY_DIR}/web-config/${package})
  file(WRITE ${config}/${package}Config.cmake
       "if(NOT TARGET ${package}::${package})\n"
       "  add_library(${package}::${package} INTERFACE IMPORTED)\n"
       "endif()\n")
  # The version is Debian's; any request the project makes is met by it.
  file(WRITE ${config}/${package}ConfigVersion.cmake
       "set(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  set(${package}_DIR ${config} CACHE PATH "" FORCE)
endforeach()
set(SQLite3_INCLUDE_DIR ${PW_WEB_DEPS}/include CACHE PATH "" FORCE)
set(SQLite3_LIBRARY ${PW_WEB_DEPS}/lib/libsqlite3.a CACHE FILEPATH "" FORCE)
set(SDL2_DIR ${PW_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()

# The game throws and catches (content errors, a failing callback ends only itself).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
                    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/pw_web_compat.h>")
add_link_options(-fexceptions)

# The page: WebGL 2 (OpenGL ES 3.0), emscripten's fetch, IndexedDB behind the data folder, a
# heap that grows, no threads. The page script (web/piecewise-page.js) sets Module up before
# piecewise.js runs; the content packages preload into /content.
file(WRITE ${CMAKE_BINARY_DIR}/web-config/library-functions.json
     "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_link_options(
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -lidbfs.js -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # SDL's audio and event code calls these from its JavaScript (emscripten's own SDL port
  # adds them the same way); a file, as their names start with $.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-config/library-functions.json
  "-sEXPORTED_RUNTIME_METHODS=['FS']")
