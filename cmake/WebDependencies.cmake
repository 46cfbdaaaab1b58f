# The browser build's dependencies: SDL 2, Bullet, SQLite and FreeType built from Debian's sources
# by tools/web/deps.sh into WH_WEB_DEPS, the header-only ones copied there from Debian's packages.
# The targets carry the names the desktop build finds, so nothing that links them changes.
set(WH_WEB_DEPS "$ENV{WH_WEB_DEPS}" CACHE PATH "Prefix tools/web/deps.sh built the browser build's libraries into")
if(NOT EXISTS "${WH_WEB_DEPS}/.done")
  message(FATAL_ERROR "The browser build needs its libraries: run bash tools/web.sh --build "
    "(WH_WEB_DEPS='${WH_WEB_DEPS}' holds no finished build of them)")
endif()

function(wh_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${WH_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set(includes "")
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes "${WH_WEB_DEPS}/include/${dir}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs};${ARG_OPTIONS}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}" INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}")
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
wh_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2)
# GL is the browser's WebGL 2, through Emscripten's GLES 3 headers; there is no loader to link.
wh_web_library(PkgConfig::EPOXY OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
wh_web_library(PkgConfig::SQLITE3 LIBS sqlite3 INCLUDES .)
wh_web_library(PkgConfig::FREETYPE LIBS freetype INCLUDES freetype2)
wh_web_library(glm::glm INCLUDES .)
wh_web_library(nlohmann_json::nlohmann_json INCLUDES .)
wh_web_library(wh_bullet LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
wh_web_library(wh_stb INCLUDES stb)
if(WH_BUILD_TESTS)
  wh_web_library(GTest::gtest LIBS gtest INCLUDES .)
  # The tests run under Node (CTest's emulator) and read the checkout's files and temporary
  # folders as the desktop's tests do: Node's own file system, not a page's in-memory one.
  wh_web_library(GTest::gtest_main LIBS gtest_main INCLUDES . OPTIONS -sNODERAWFS=1)
  # A change to the Node prelude links the tests again.
  set_property(TARGET GTest::gtest_main PROPERTY INTERFACE_LINK_DEPENDS ${PROJECT_SOURCE_DIR}/app/web/node-pre.js)
  wh_web_library(GTest::gmock LIBS gmock INCLUDES .)
endif()

# What Emscripten 3.1.6's C++ library lacks (<coroutine>, std::bit_cast, floating from_chars), in
# headers of the same names found before the library's own; the desktop build never sees them.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/compat/emscripten)
# Exceptions are on: the game throws and catches (a bad city file, a store that cannot open).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_link_options("SHELL:--pre-js ${PROJECT_SOURCE_DIR}/app/web/node-pre.js")
# Memory grows as the city needs it; the unit tests and a replay under Node get the same.
add_link_options(-sALLOW_MEMORY_GROWTH=1)
