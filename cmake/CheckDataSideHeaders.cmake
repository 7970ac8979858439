# Fails when a source file of a data-side folder includes a Qt header, or a header of a folder
# it must not reach: the window side (ui/, app/), which would bring Qt in, or a folder of a
# higher layer. The data side must build and run without Qt: the command line links it alone.
#
#   cmake -DSOURCE_DIR=<src> -DFOLDERS=platform,userdb,... [-DFORBIDDEN=ui,app,...]
#         -P CheckDataSideHeaders.cmake
if(NOT DEFINED SOURCE_DIR OR NOT DEFINED FOLDERS)
    message(FATAL_ERROR "Usage: cmake -DSOURCE_DIR=<dir> -DFOLDERS=<a,b,...> -P ${CMAKE_SCRIPT_MODE_FILE}")
endif()

string(REPLACE "," ";" folders "${FOLDERS}")
if(NOT DEFINED FORBIDDEN)
    set(FORBIDDEN "ui,app")
endif()
string(REPLACE "," "|" forbidden "${FORBIDDEN}")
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
            elseif(line MATCHES "include[ \t]*\"(${forbidden})/")
                message("${source} includes a header of ${CMAKE_MATCH_1}/: ${line}")
                math(EXPR offences "${offences} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "No source file found under ${FOLDERS}")
endif()
if(offences GREATER 0)
    message(FATAL_ERROR "${offences} include(s) of Qt or of a folder above")
endif()
message(STATUS "${checked} data-side files include no Qt header")
