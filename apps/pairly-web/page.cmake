# The module (pairly-web.js, .wasm, .worker.js and the content archive .data), then the page
# around it (apps/pairly-web/package.py): the generated WebP pictures and sounds, the fonts,
# content-hashed names, and .br and .gz beside every file that compresses.
add_executable(pairly-web ${CMAKE_SOURCE_DIR}/apps/pairly-web/main.cpp)
target_link_libraries(pairly-web PRIVATE pairly_scripts pairly_warnings)
set(web_page_js ${CMAKE_SOURCE_DIR}/src/Engine/Web/page.js)
# Threads: the backend client's worker, the ad network's, the app and game services'.
target_link_options(pairly-web PRIVATE
  --js-library ${web_page_js}
  -lidbfs.js
  --preload-file ${PAIRLY_CONTENT_DIR}@/content
  -sENVIRONMENT=web,worker
  -sPTHREAD_POOL_SIZE=6
  -sINITIAL_MEMORY=134217728
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS','UTF8ToString','stringToNewUTF8','addRunDependency','removeRunDependency']
  -sDYNAMIC_EXECUTION=0
  -Wno-pthreads-mem-growth)
set_property(TARGET pairly-web APPEND PROPERTY LINK_DEPENDS ${web_page_js})
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${PAIRLY_CONTENT_DIR}/*)
set_property(TARGET pairly-web APPEND PROPERTY LINK_DEPENDS ${web_content})

# The pictures and sounds come from the native build's asset generator (a tool of the build
# machine; make web runs it first: target pairly_web_assets).
set(PAIRLY_WEB_GENERATED "" CACHE PATH "content-generated-web folder of a native build (assetgen --format webp)")
set(PAIRLY_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/pairly-web/page/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/play/index.html
  COMMAND python3 ${CMAKE_SOURCE_DIR}/apps/pairly-web/package.py
          --module $<TARGET_FILE_DIR:pairly-web> --generated ${PAIRLY_WEB_GENERATED}
          --fonts ${PAIRLY_FONT_DIR} --page ${CMAKE_SOURCE_DIR}/apps/pairly-web/page
          --out ${CMAKE_BINARY_DIR}/play
  DEPENDS pairly-web ${CMAKE_SOURCE_DIR}/apps/pairly-web/package.py ${web_page_files}
          ${PAIRLY_WEB_GENERATED}/assets.stamp
  COMMENT "Making the page: hashed names, precompressed files, the manifest"
  VERBATIM)
add_custom_target(pairly_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/play/index.html)
