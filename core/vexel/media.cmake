# Media: the media manager and the WAV and MOD players over the sound library, and the sound
# device table the host drives.
file(GLOB VEXEL_MEDIA_SOURCES CONFIGURE_DEPENDS ${VEXEL_SRC}/common/microedition/media/*.cpp)

add_library(vexel_media STATIC ${VEXEL_MEDIA_SOURCES})
target_link_libraries(vexel_media PUBLIC vexel_runtime sound)
