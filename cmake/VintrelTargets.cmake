# Settings shared by every target of our own code.
function(vintrel_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# vintrel_add_library(name SOURCES... LINKS ...): one static library of the core.
function(vintrel_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/core ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    vintrel_target_defaults(${name})
endfunction()

# vintrel_add_qml_library(name URI uri SOURCES... LINKS... [DEPENDENCIES ...]): a static
# library of controllers and models that is itself a QML module: the classes
# marked QML_ELEMENT, QML_SINGLETON, ... are registered under the URI by the
# generated code, and the module's .qmltypes describe them to the QML tools.
# The executable (and every test that loads QML) links name + "plugin" and
# imports it with Q_IMPORT_QML_PLUGIN.
function(vintrel_add_qml_library name)
    cmake_parse_arguments(ARG "" "URI" "SOURCES;LINKS;DEPENDENCIES" ${ARGN})
    qt_add_library(${name} STATIC)
    qt_add_qml_module(${name}
        URI ${ARG_URI}
        VERSION 1.0
        SOURCES ${ARG_SOURCES}
        DEPENDENCIES QtQml ${ARG_DEPENDENCIES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/core ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Qml ${ARG_LINKS})
    vintrel_target_defaults(${name})
endfunction()

# vintrel_add_test(name SOURCES... LINKS... [LABELS ...]): one Qt Test executable registered with CTest.
function(vintrel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LINKS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    vintrel_target_defaults(${name})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt.
function(vintrel_add_area_subdirectories)
    file(GLOB areas LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(area ${areas})
        if(EXISTS ${area}/CMakeLists.txt)
            add_subdirectory(${area})
        endif()
    endforeach()
endfunction()
