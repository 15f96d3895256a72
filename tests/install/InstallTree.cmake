# Installs the build into a fresh prefix and runs the installed game from an
# unrelated working folder: it must find its installed content, validate it
# and play a short headless run.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -P InstallTree.cmake
set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

function(run_installed expect)
  execute_process(COMMAND ${prefix}/bin/ostrel ${ARGN} WORKING_DIRECTORY ${elsewhere}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(JOIN " " shown ${ARGN})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "installed ostrel ${shown} exited ${rc}:\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expect}")
    message(FATAL_ERROR "installed ostrel ${shown} did not say '${expect}':\n${out}${err}")
  endif()
endfunction()

run_installed("Content is clean: [0-9]+ assets in ${prefix}/share/ostrel/content" --validate)
run_installed("Ran 30 frames" --headless --frames 30)
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "the installed tree validates and runs")
