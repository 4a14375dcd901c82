# Runs `npm ci` in the js folder when node_modules is missing or older than
# package-lock.json, then touches STAMP. Arguments: NPM, JS_DIR, STAMP.
set(installed "${JS_DIR}/node_modules/.package-lock.json")
if(NOT EXISTS "${installed}" OR "${JS_DIR}/package-lock.json" IS_NEWER_THAN "${installed}")
    message(STATUS "npm ci in ${JS_DIR}")
    execute_process(COMMAND "${NPM}" ci --no-audit --no-fund
        WORKING_DIRECTORY "${JS_DIR}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "npm ci failed in ${JS_DIR} (exit ${result}); check the network "
                            "and the npm registry settings")
    endif()
endif()
file(TOUCH "${STAMP}")
