# Installation: `cmake --install <build> --prefix DIR` makes DIR an installation directory.
#
#   DIR/doorwarden-admin      the program
#   DIR/doorwarden            the command line for scripts, working on the installation it sits in
#   DIR/dir.ini               DIR and CR LF
#   DIR/readme.txt            the user's documentation, CR LF
#   DIR/data/                 the seven per-user files (empty), prog.ini and delete.ini (" 1 "),
#                             boot.ini ("0"), welcome.ini (empty)
#   DIR/logs/                 admin.txt, locker.txt, errorlog.txt (empty)
#
# Installing over an existing installation replaces the program and readme.txt only: every
# file of dir.ini, data/ and logs/ that exists is kept as it is, because it holds the users,
# the preferences and the logs of that installation.

install(TARGETS doorwarden-admin doorwarden RUNTIME DESTINATION .)

install(CODE "set(DW_README_SOURCE \"${CMAKE_CURRENT_LIST_DIR}/../resources/install/readme.txt\")")
install(CODE [[
    string(ASCII 13 10 dw_crlf)
    set(dw_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

    function(dw_create_missing relative content)
        set(file "${dw_root}/${relative}")
        if(EXISTS "${file}")
            message(STATUS "Kept: ${file}")
        else()
            message(STATUS "Creating: ${file}")
            file(WRITE "${file}" "${content}")
            # As the program makes its own new files: never readable by every local user,
            # since pfile.ini holds password codes (dir.ini holds nothing of the kind).
            if(NOT relative STREQUAL "dir.ini")
                file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
            endif()
        endif()
    endfunction()

    file(MAKE_DIRECTORY "${dw_root}/data" "${dw_root}/logs")

    # dir.ini names where the program finally lives, without any staging DESTDIR.
    file(TO_NATIVE_PATH "${CMAKE_INSTALL_PREFIX}" dw_native_prefix)
    dw_create_missing("dir.ini" "${dw_native_prefix}${dw_crlf}")

    foreach(user_file usernams pfile aprefs disable cpass mcpass repair)
        dw_create_missing("data/${user_file}.ini" "")
    endforeach()
    dw_create_missing("data/prog.ini" " 1 ${dw_crlf}")    # ask for the administrator password
    dw_create_missing("data/delete.ini" " 1 ${dw_crlf}")  # confirm before deleting a user
    dw_create_missing("data/boot.ini" "0${dw_crlf}")      # the locker starts disabled
    dw_create_missing("data/welcome.ini" "")              # no welcome message yet

    foreach(log admin locker errorlog)
        dw_create_missing("logs/${log}.txt" "")
    endforeach()

    # The documentation is the program's, not the installation's: always the current one.
    file(READ "${DW_README_SOURCE}" dw_readme)
    string(REPLACE "\r\n" "\n" dw_readme "${dw_readme}")
    string(REPLACE "\n" "${dw_crlf}" dw_readme "${dw_readme}")
    message(STATUS "Installing: ${dw_root}/readme.txt")
    file(WRITE "${dw_root}/readme.txt" "${dw_readme}")
]])
