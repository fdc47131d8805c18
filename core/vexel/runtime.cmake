# Runtime core: objects, exceptions, arrays, strings, numbers, containers, streams, files,
# record stores, archives and text tables.
file(GLOB VEXEL_RUNTIME_SOURCES CONFIGURE_DEPENDS
  ${VEXEL_SRC}/common/lang/*.cpp
  ${VEXEL_SRC}/common/util/*.cpp
  ${VEXEL_SRC}/common/io/*.cpp
  ${VEXEL_SRC}/common/microedition/rms/*.cpp
  ${VEXEL_SRC}/win/lang/*.cpp
  ${VEXEL_SRC}/win/io/*.cpp)

add_library(vexel_runtime STATIC ${VEXEL_RUNTIME_SOURCES})
target_include_directories(vexel_runtime PUBLIC ${VEXEL_SRC})
if(TARGET platform)
  target_link_libraries(vexel_runtime PUBLIC platform)
endif()
# Archives: zlib inflates zip entries, libarchive decodes 7z; it is loaded at the first 7z
# archive, so only its header is needed here.
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBARCHIVE REQUIRED libarchive)
target_include_directories(vexel_runtime PRIVATE ${LIBARCHIVE_INCLUDE_DIRS})
target_link_libraries(vexel_runtime PRIVATE ZLIB::ZLIB ${CMAKE_DL_LIBS})
