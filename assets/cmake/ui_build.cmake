# Builds the interface (vite build) into a folder of the build tree, so build folders that share
# the checkout never write the same output.
#   cmake -DUI_DIR=<ui> -DOUT_DIR=<output folder> -DSTAMP=<file touched when done> -P ui_build.cmake
find_program(NPM npm REQUIRED)
execute_process(
  COMMAND "${NPM}" run --silent build -- --outDir "${OUT_DIR}" --emptyOutDir --logLevel warn
  WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the interface build (npm run build) failed")
endif()
if(NOT EXISTS "${OUT_DIR}/index.html")
  message(FATAL_ERROR "the interface build wrote no index.html into ${OUT_DIR}")
endif()
file(TOUCH "${STAMP}")
