# Fails when a source file of a data-side folder includes a Qt header, or a header of the
# window side (ui/, app/) that would bring Qt in. The data side must build and run without Qt:
# the command line links it alone.
#
#   cmake -DSOURCE_DIR=<src> -DFOLDERS=platform,userdb,... -P CheckDataSideHeaders.cmake
if(NOT DEFINED SOURCE_DIR OR NOT DEFINED FOLDERS)
    message(FATAL_ERROR "Usage: cmake -DSOURCE_DIR=<dir> -DFOLDERS=<a,b,...> -P ${CMAKE_SCRIPT_MODE_FILE}")
endif()

string(REPLACE "," ";" folders "${FOLDERS}")
set(offences 0)
set(checked 0)
foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
        message(FATAL_ERROR "No folder ${SOURCE_DIR}/${folder} to check")
    endif()
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        math(EXPR checked "${checked} + 1")
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(line MATCHES "include[ \t]*<Q[A-Za-z0-9_]*(/[^>]*)?>")
                message("${source} includes a Qt header: ${line}")
                math(EXPR offences "${offences} + 1")
            elseif(line MATCHES "include[ \t]*\"(ui|app)/")
                message("${source} includes a window-side header: ${line}")
                math(EXPR offences "${offences} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "No source file found under ${FOLDERS}")
endif()
if(offences GREATER 0)
    message(FATAL_ERROR "${offences} data-side include(s) of Qt or of the windows")
endif()
message(STATUS "${checked} data-side files include no Qt header")
