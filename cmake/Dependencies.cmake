# Every outside library the engine and game link, as imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(Boost 1.74 REQUIRED COMPONENTS context)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET ogg vorbis vorbisfile vorbisenc)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(PROTOBUF_LITE REQUIRED IMPORTED_TARGET protobuf-lite)
# Optional: the web view and Flash movie host (WebKitGTK), and the desktop's
# D-Bus services (GIO). Without them the engine shows no page and the game
# sets no desktop picture.
option(QM_WEBKIT "Use WebKitGTK for web pages and Flash movies when found" ON)
if(QM_WEBKIT)
  pkg_check_modules(WEBKIT IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0 x11 xtst)
endif()
pkg_check_modules(GIO IMPORTED_TARGET gio-2.0)
# The Flash player's files (tools/setup.sh installs them from npm).
set(QM_FLASHPLAYER_DIR /usr/local/share/qm-flashplayer/0.6.0/node_modules/@ruffle-rs/ruffle
    CACHE PATH "The Flash player's files, copied into the assets")

# Debian's TinyXML is the STL build and ships no pkg-config file.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(qm_tinyxml INTERFACE)
target_include_directories(qm_tinyxml INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(qm_tinyxml INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(qm_tinyxml INTERFACE TIXML_USE_STL)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Outline sources of the generated fonts (Debian's fonts-dejavu-core).
set(QM_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "TrueType fonts the demo fonts are made from")
