# lipstick_web_page(<target> [PRELOAD <host-path@page-path>...]) makes an
# emscripten executable target the browser page: the output is index.html
# (from shell.html) beside index.js, index.wasm and index.data (the PRELOAD
# files, packaged), with the page's CSS, script and icon copied next to it and
# index.sizes.json, the sizes of the downloads for the progress bar.
#
# The program gets WebGL 2 only (the page refuses browsers without it), a
# memory that grows, IndexedDB storage (the page mounts it before main runs)
# and the runtime calls the page uses.
set(LIPSTICK_WEB_PAGE_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(lipstick_web_page target)
  cmake_parse_arguments(P "" "" "PRELOAD" ${ARGN})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    # Emscripten's own SDL 1 emulation stays out: SDL2 is a library of the prefix.
    -sUSE_SDL=0
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,addRunDependency,removeRunDependency]"
    --shell-file "${LIPSTICK_WEB_PAGE_DIR}/shell.html"
    # Emscripten 3.1.6 calls htmlmin wrongly when it minifies the page.
    -sMINIFY_HTML=0)
  foreach(file IN LISTS P_PRELOAD)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${file}")
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${LIPSTICK_WEB_PAGE_DIR}/shell.html")
  foreach(file lipstick.css lipstick.js icon.svg)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${LIPSTICK_WEB_PAGE_DIR}/${file}" "$<TARGET_FILE_DIR:${target}>/${file}")
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} "-DFOLDER=$<TARGET_FILE_DIR:${target}>" -P "${LIPSTICK_WEB_PAGE_DIR}/list_sizes.cmake")
endfunction()
