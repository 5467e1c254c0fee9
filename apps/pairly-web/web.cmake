# The browser build (make web): the same engine, platform, framework and game compiled with
# emscripten, with the engine's browser backend (src/Engine/Web) and the platform's browser
# forms (the Web*.cpp beside the desktop files). Only what runs in the page is built here: no
# server, no tests, no tools but the asset generator, which runs on the build machine.
#
# Output in ${CMAKE_BINARY_DIR}/play: the page (index.html), its script, the module, the
# content archive and the pictures and sounds, each under a content-hashed name with .br and
# .gz beside it (see apps/pairly-web/package.py).

# nlohmann's header is all the web needs of the system's libraries: a folder of its own keeps
# the rest of /usr/include (glibc's headers) off the include path.
set(PAIRLY_CONTENT_DIR ${CMAKE_SOURCE_DIR}/content)
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
if(NOT EXISTS ${web_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${web_include}/nlohmann SYMBOLIC)
endif()
add_library(pairly_web_json INTERFACE)
target_include_directories(pairly_web_json SYSTEM INTERFACE ${web_include})

# Threads: the backend client's worker, the ad network's and the app services' run as they do
# on the desktop, on web workers over shared memory (the page is served cross-origin isolated).
set(web_flags -pthread -fexceptions)
add_compile_options(${web_flags})
add_link_options(${web_flags})
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/Engine/Web/compat)
add_compile_options(-include ${CMAKE_SOURCE_DIR}/src/Engine/Web/compat/LibcxxGaps.h)

add_library(pairly_warnings INTERFACE)
target_compile_options(pairly_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers
  -Wno-deprecated-experimental-coroutine)

# Desktop-only sources, each replaced in the page by its browser form (Web*.cpp beside it) or
# not needed there (the desktop's link opener).
set(web_desktop_only
  /src/Engine/Sdl/
  /src/Engine/App/DesktopUrlOpener.cpp
  /src/Platform/Backend/HttpConnection.cpp
  /src/Platform/KeyStore/KeyStore.cpp
  /src/Platform/Notifications/DesktopNotifier.cpp
  /src/Platform/AppServices/CrashReporter.cpp)

function(pairly_web_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  foreach(skip ${web_desktop_only})
    list(FILTER sources EXCLUDE REGEX "${skip}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE pairly_warnings PUBLIC pairly_web_json)
endfunction()

# The page reads its content from the archive mounted at /content, the generated pictures and
# sounds by name from the server.
# The deal and its replay: the bottom layer, which the service builds too.
pairly_web_layer(pairly_deal Deal)
pairly_web_layer(pairly_engine Engine)
target_link_libraries(pairly_engine PUBLIC pairly_deal)
target_compile_definitions(pairly_engine PUBLIC PAIRLY_CONTENT_DIR="/content" PAIRLY_GENERATED_CONTENT_DIR="/generated")
pairly_web_layer(pairly_platform Platform)
target_link_libraries(pairly_platform PUBLIC pairly_engine)
pairly_web_layer(pairly_vastion Vastion)
target_link_libraries(pairly_vastion PUBLIC pairly_engine pairly_platform)
target_compile_definitions(pairly_vastion PUBLIC
  PAIRLY_IS_CHEAT=$<BOOL:${IS_CHEAT}> PAIRLY_DEBUGABLE_BUILD=$<BOOL:${DEBUGABLE_BUILD}>)
pairly_web_layer(pairly_scripts Scripts)
target_link_libraries(pairly_scripts PUBLIC pairly_vastion)

include(${CMAKE_SOURCE_DIR}/apps/pairly-web/page.cmake)
