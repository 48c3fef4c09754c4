# The web build's libraries: everything comes from the prefix that web/deps.sh fills with
# emscripten builds of Debian's sources. The targets keep the names the native build finds, so
# src/CMakeLists.txt links the same names on both targets; what the browser does itself (HTTP,
# WebSocket, TLS, digests) is an empty stand-in here and a web form in src/platform/web/.
if(NOT TORLUNE_WEB_PREFIX)
  message(FATAL_ERROR "TORLUNE_WEB_PREFIX must name the prefix web/deps.sh printed")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${TORLUNE_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${TORLUNE_WEB_PREFIX}")
set(TORLUNE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TORLUNE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(TORLUNE_WITH_MIMALLOC OFF CACHE BOOL "" FORCE)

# Every object of a threaded wasm shares one memory.
# Coroutines hand over to each other with tail calls (symmetric transfer).
add_compile_options(-pthread -mtail-call "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/include/torlune_web_compat.h")
include_directories(BEFORE "${CMAKE_CURRENT_LIST_DIR}/include")
add_link_options(-pthread -mtail-call)

set(Threads_FOUND TRUE)
add_library(Threads::Threads INTERFACE IMPORTED)

function(torlune_web_lib name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(files "")
  foreach(lib ${L_LIBS})
    list(APPEND files "${TORLUNE_WEB_PREFIX}/lib/${lib}")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TORLUNE_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

torlune_web_lib(nlohmann_json::nlohmann_json)
torlune_web_lib(ZLIB::ZLIB LIBS libz.a)
torlune_web_lib(PNG::PNG LIBS libpng16.a libz.a)
torlune_web_lib(JPEG::JPEG LIBS libjpeg.a)
torlune_web_lib(Freetype::Freetype LIBS libfreetype.a libpng16.a libz.a)
target_include_directories(Freetype::Freetype INTERFACE "${TORLUNE_WEB_PREFIX}/include/freetype2")
torlune_web_lib(harfbuzz::harfbuzz LIBS libharfbuzz.a libfreetype.a)
target_include_directories(harfbuzz::harfbuzz INTERFACE "${TORLUNE_WEB_PREFIX}/include/harfbuzz")
torlune_web_lib(SDL2::SDL2 LIBS libSDL2.a)
target_include_directories(SDL2::SDL2 INTERFACE "${TORLUNE_WEB_PREFIX}/include/SDL2")
torlune_web_lib(SDL2_image::SDL2_image LIBS libSDL2_image.a libpng16.a libjpeg.a libz.a)
torlune_web_lib(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a)
torlune_web_lib(PkgConfig::MPG123 LIBS libmpg123.a)
torlune_web_lib(ICU::uc LIBS libicuuc.a)
torlune_web_lib(ICU::i18n LIBS libicui18n.a)
torlune_web_lib(ICU::data LIBS libicudata.a)
# The browser supplies these itself: WebGL for GL, fetch and WebSocket for the network.
foreach(t OpenGL::OpenGL OpenGL::EGL CURL::libcurl OpenSSL::SSL OpenSSL::Crypto Boost::headers
          PkgConfig::WEBP)
  add_library(${t} INTERFACE IMPORTED)
endforeach()

# The Ogg Vorbis decoder (libstb natively) is the copy SDL2_mixer compiles in for its own Ogg
# support; only the header is needed here.
add_library(stb INTERFACE IMPORTED)
set_target_properties(stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TORLUNE_WEB_PREFIX}/include"
                                     INTERFACE_LINK_LIBRARIES "${TORLUNE_WEB_PREFIX}/lib/libSDL2_mixer.a")

# Native implementations the web build replaces with the files of src/platform/web/.
set(TORLUNE_NATIVE_ONLY
  platform/curl_http_client.cpp platform/beast_http_connection.cpp platform/curl_transfer.cpp
  platform/curl_library.cpp
  platform/beast_web_socket.cpp platform/socket_loopback_listener.cpp platform/system_browser.cpp
  platform/crypto_openssl.cpp platform/page_native.cpp platform/frame_driver_native.cpp)

# Fetch, WebSocket and WebGL 2 come from the browser; the data files are preloaded into
# the in-memory file system under /assets. The game's frame loop still blocks, so the page shows
# nothing yet: asyncify (which would let SDL's buffer swap yield each frame) cannot instrument the
# tail calls the coroutines need, so the loop must hand itself to the browser's frame callback.
add_link_options(
  -sPTHREAD_POOL_SIZE=8 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sFETCH=1 -lwebsocket.js -lidbfs.js
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web,worker
  # SDL's audio calls these page helpers; the list is a file since its names start with a "$".
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library_funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=['ENV','UTF8ToString','stringToUTF8','lengthBytesUTF8','ccall','FS']"
  "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets" "--exclude-file=*.md")
