# Installs the interface's npm packages from its lockfile when ui/node_modules is missing or
# older than ui/package-lock.json. Several build folders share ui/, so the install runs under a
# lock and checks again once it holds it.
#   cmake -DUI_DIR=<ui> -DSTAMP=<file touched when done> -P ui_deps.cmake
find_program(NODE node)
find_program(NPM npm)
if(NOT NODE OR NOT NPM)
  message(FATAL_ERROR "node and npm are needed to build the interface (Node 20.19 or later); install Node.js first")
endif()

file(LOCK "${UI_DIR}/.npm-install.lock" GUARD PROCESS TIMEOUT 900)
set(marker "${UI_DIR}/node_modules/.package-lock.json")
if(NOT EXISTS "${marker}" OR "${UI_DIR}/package-lock.json" IS_NEWER_THAN "${marker}")
  message(STATUS "Installing the interface's npm packages (npm ci)")
  # --ignore-scripts: no package of the lockfile needs an install script (native parts come as
  # ready packages), and none is run unasked.
  execute_process(COMMAND "${NPM}" ci --ignore-scripts --no-audit --no-fund --loglevel=error
                  WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${UI_DIR}")
  endif()
  file(TOUCH "${marker}")
endif()
file(TOUCH "${STAMP}")
