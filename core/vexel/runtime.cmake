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
