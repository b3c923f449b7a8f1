# The browser build's settings, for emcmake (scripts/web-build). The libraries come
# from build-web/prefix (scripts/web-libs); the data is given as QM_EXTERNAL_DATA_DIR.
if(NOT QM_EXTERNAL_DATA_DIR)
  message(FATAL_ERROR "the browser build packs data built elsewhere: give -DQM_EXTERNAL_DATA_DIR")
endif()
# Exceptions are off by default in the browser, where a throw would end the program.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(QM_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})

# The game's program as quillmoor.js and quillmoor.wasm, its data packed beside them in
# quillmoor.data (mounted at /data), the platform's script run before the program.
function(qm_web_program target)
  # CMake doubles a '$' on the way to emcc: the list goes through a file.
  set(funcs ${CMAKE_BINARY_DIR}/web-library-funcs.txt)
  file(WRITE ${funcs} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]")
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${QM_DATA_DIR}/*)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1 -lidbfs.js @${funcs} --profiling-funcs
    --pre-js ${QM_WEB_DIR}/platform.js
    --preload-file ${QM_DATA_DIR}@/data)
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${QM_WEB_DIR}/platform.js;${data_files}")
endfunction()
