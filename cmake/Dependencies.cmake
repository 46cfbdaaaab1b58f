# Every dependency is a Debian package; tools/install-deps.sh installs them. The browser build
# links the same libraries built from Debian's sources (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)

# Debian's Bullet config file is broken (relative include dir); CMake's own FindBullet works.
find_package(Bullet REQUIRED)
add_library(wh_bullet INTERFACE)
target_include_directories(wh_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(wh_bullet INTERFACE ${BULLET_DYNAMICS_LIBRARY} ${BULLET_COLLISION_LIBRARY} ${BULLET_MATH_LIBRARY})

# stb (single-header PNG writer) from libstb-dev.
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
add_library(wh_stb INTERFACE)
target_include_directories(wh_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(WH_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(WH_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
