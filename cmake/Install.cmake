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
# Installing over an existing installation replaces the programs and readme.txt only.
# With DW_PACKAGE the Debian package's layout is installed instead (cmake/Package.cmake).

set(DW_README_SOURCE "${CMAKE_CURRENT_LIST_DIR}/../resources/install/readme.txt")
if(DW_PACKAGE)
    include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
    return()
endif()

if(DW_BUILD_WINDOW_PROGRAM)
    install(TARGETS doorwarden-admin RUNTIME DESTINATION .)
endif()
install(TARGETS doorwarden RUNTIME DESTINATION .)
install(CODE "
    set(DW_README_SOURCE \"${DW_README_SOURCE}\")
    set(DW_PROGRAM_DIR \"\${CMAKE_INSTALL_PREFIX}\")
    set(DW_PROGRAM_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(DW_DATA_ROOT \"\${DW_PROGRAM_ROOT}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallData.cmake)
