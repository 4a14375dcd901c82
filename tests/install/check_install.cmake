# cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

foreach(file bin/vintrel bin/vintrel-cli share/applications/vintrel.desktop
        share/icons/hicolor/scalable/apps/vintrel.svg
        share/vintrel/translations/vintrel_zh_CN.qm)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The entry opens vintrel:// links with the installed program and its icon.
# (Semicolons, list separators to CMake, are compared as commas.)
file(READ ${PREFIX}/share/applications/vintrel.desktop entry)
string(REPLACE ";" "," entry "${entry}")
foreach(line "Type=Application" "Exec=vintrel %u" "Icon=vintrel"
        "MimeType=x-scheme-handler/vintrel,")
    string(FIND "\n${entry}" "\n${line}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks the line ${line}")
    endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/vintrel-cli --help RESULT_VARIABLE helped OUTPUT_QUIET)
if(NOT helped EQUAL 0)
    message(FATAL_ERROR "the installed vintrel-cli does not run: ${helped}")
endif()
