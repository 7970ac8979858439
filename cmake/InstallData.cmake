# Run at installation time: creates the files of a new installation's dir.ini, data/ and logs/
# that are missing, and installs readme.txt. Every file that exists is kept as it is, because it
# holds the users, the preferences and the logs of that installation.
#
# Set by the caller:
#   DW_PROGRAM_ROOT      where the programs, dir.ini and readme.txt are written (staging included)
#   DW_PROGRAM_DIR       the installation directory as the programs will see it (for dir.ini)
#   DW_DATA_ROOT         where data/ and logs/ are written (staging included)
#   DW_README_SOURCE     the documentation's source

string(ASCII 13 10 dw_crlf)

function(dw_create_missing file content)
    if(EXISTS "${file}")
        message(STATUS "Kept: ${file}")
    else()
        message(STATUS "Creating: ${file}")
        file(WRITE "${file}" "${content}")
        # As the program makes its own new files: never readable by every local user, since
        # pfile.ini holds password codes (dir.ini holds nothing of the kind).
        get_filename_component(name "${file}" NAME)
        if(NOT name STREQUAL "dir.ini")
            file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
        endif()
    endif()
endfunction()

file(MAKE_DIRECTORY "${DW_PROGRAM_ROOT}" "${DW_DATA_ROOT}/data" "${DW_DATA_ROOT}/logs")

file(TO_NATIVE_PATH "${DW_PROGRAM_DIR}" dw_native_dir)
dw_create_missing("${DW_PROGRAM_ROOT}/dir.ini" "${dw_native_dir}${dw_crlf}")

foreach(user_file usernams pfile aprefs disable cpass mcpass repair)
    dw_create_missing("${DW_DATA_ROOT}/data/${user_file}.ini" "")
endforeach()
dw_create_missing("${DW_DATA_ROOT}/data/prog.ini" " 1 ${dw_crlf}")    # ask for the password
dw_create_missing("${DW_DATA_ROOT}/data/delete.ini" " 1 ${dw_crlf}")  # confirm deletions
dw_create_missing("${DW_DATA_ROOT}/data/boot.ini" "0${dw_crlf}")      # the locker is disabled
dw_create_missing("${DW_DATA_ROOT}/data/welcome.ini" "")              # no welcome message yet

foreach(log admin locker errorlog)
    dw_create_missing("${DW_DATA_ROOT}/logs/${log}.txt" "")
endforeach()

# The documentation is the program's, not the installation's: always the current one.
file(READ "${DW_README_SOURCE}" dw_readme)
string(REPLACE "\r\n" "\n" dw_readme "${dw_readme}")
string(REPLACE "\n" "${dw_crlf}" dw_readme "${dw_readme}")
message(STATUS "Installing: ${DW_PROGRAM_ROOT}/readme.txt")
file(WRITE "${DW_PROGRAM_ROOT}/readme.txt" "${dw_readme}")
