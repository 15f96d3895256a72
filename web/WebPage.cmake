# The page: index.html (from web/shell.html), index.js, index.wasm and
# index.data, the content folder packed for the browser's file system.
set(OSTREL_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the page is written to")
set(OSTREL_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${OSTREL_WEB_FONT})
  message(FATAL_ERROR "${OSTREL_WEB_FONT} is missing (package fonts-dejavu-core); the page packs it")
endif()
set_target_properties(ostrel PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${OSTREL_WEB_SITE_DIR})
target_link_options(ostrel PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # The packaged compiler cannot run its HTML minifier; the page is small.
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS]
  -lidbfs.js
  # What SDL's browser audio calls from the page's script (a file, as the
  # names start with a dollar sign).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_audio_functions.json
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The typeface, at the path the game reads it from on a desktop.
  "SHELL:--preload-file ${OSTREL_WEB_FONT}@${OSTREL_WEB_FONT}")
set_property(TARGET ostrel APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/page.js
  ${CMAKE_SOURCE_DIR}/web/shell.html)
# Content edits repack the data file.
file(GLOB_RECURSE OSTREL_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET ostrel APPEND PROPERTY LINK_DEPENDS ${OSTREL_CONTENT_FILES})
