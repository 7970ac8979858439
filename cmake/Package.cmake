# The Debian package (`cpack -G DEB`, see scripts/package.sh):
#
#   /opt/doorwarden/                 the installation directory: both programs, dir.ini, readme.txt
#   /opt/doorwarden/data, logs       links to /var/lib/doorwarden/data and /var/log/doorwarden,
#                                    made by the package's scripts on first installation from the
#                                    skeleton in /usr/share/doorwarden/skeleton; kept on upgrade
#                                    and removal, deleted only by purge
#   /usr/bin/doorwarden-admin, doorwarden   links to the programs, whose installation is the
#                                    directory that really holds them
#   desktop entry, icons, AppStream metainfo, man pages and bash completion under /usr/share
#
# The data is changed by root and the members of the group doorwarden (the folders are
# group-writable and pass their group on to new files).

find_program(DW_HELP2MAN help2man REQUIRED)
find_program(DW_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(DW_GZIP gzip REQUIRED)

set(dw_home opt/doorwarden)
set(dw_id org.doorwarden.Administration)
set(dw_package_sources ${CMAKE_CURRENT_LIST_DIR}/../resources/package)
set(dw_generated ${CMAKE_BINARY_DIR}/package)

install(TARGETS doorwarden-admin doorwarden RUNTIME DESTINATION ${dw_home})
install(CODE "
    set(DW_README_SOURCE \"${DW_README_SOURCE}\")
    set(DW_PROGRAM_DIR /${dw_home})
    set(DW_PROGRAM_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dw_home}\")
    set(DW_DATA_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/share/doorwarden/skeleton\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallData.cmake)
install(CODE "
    set(dw_staged \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(MAKE_DIRECTORY \"\${dw_staged}/usr/bin\")
    foreach(program doorwarden-admin doorwarden)
        file(CREATE_LINK /${dw_home}/\${program} \"\${dw_staged}/usr/bin/\${program}\" SYMBOLIC)
    endforeach()
    file(CREATE_LINK /var/lib/doorwarden/data \"\${dw_staged}/${dw_home}/data\" SYMBOLIC)
    file(CREATE_LINK /var/log/doorwarden \"\${dw_staged}/${dw_home}/logs\" SYMBOLIC)
")

# Man pages from the programs' own --help and --version.
file(MAKE_DIRECTORY ${dw_generated})
foreach(program doorwarden doorwarden-admin)
    add_custom_command(
        OUTPUT ${dw_generated}/${program}.1.gz
        COMMAND ${DW_HELP2MAN} --no-info --section=1
                --include=${dw_package_sources}/${program}.h2m
                --output=${dw_generated}/${program}.1 $<TARGET_FILE:${program}>
        COMMAND ${DW_GZIP} -9nf ${dw_generated}/${program}.1
        DEPENDS ${program} ${dw_package_sources}/${program}.h2m
        VERBATIM)
    list(APPEND dw_man_pages ${dw_generated}/${program}.1.gz)
endforeach()
add_custom_command(
    OUTPUT ${dw_generated}/${dw_id}.png
    COMMAND ${DW_RSVG_CONVERT} --width=48 --height=48
            --output=${dw_generated}/${dw_id}.png
            ${CMAKE_CURRENT_LIST_DIR}/../resources/common/product.svg
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../resources/common/product.svg
    VERBATIM)
add_custom_target(dw_package_files ALL DEPENDS ${dw_man_pages} ${dw_generated}/${dw_id}.png)
configure_file(${dw_package_sources}/${dw_id}.metainfo.xml.in
               ${dw_generated}/${dw_id}.metainfo.xml @ONLY)

install(FILES ${dw_man_pages} DESTINATION usr/share/man/man1)
install(FILES ${dw_package_sources}/${dw_id}.desktop DESTINATION usr/share/applications)
install(FILES ${dw_generated}/${dw_id}.metainfo.xml DESTINATION usr/share/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../resources/common/product.svg
        DESTINATION usr/share/icons/hicolor/scalable/apps RENAME ${dw_id}.svg)
install(FILES ${dw_generated}/${dw_id}.png DESTINATION usr/share/icons/hicolor/48x48/apps)
install(FILES ${dw_package_sources}/doorwarden.bash-completion
        DESTINATION usr/share/bash-completion/completions RENAME doorwarden)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME doorwarden-admin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "administration of Doorwarden, the access control of a shared computer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Doorwarden Administration maintains the users, passwords and rights, the preferences,\n\
the event logs and the backups of a Doorwarden installation, in a window\n\
(doorwarden-admin) or from scripts (doorwarden).")
set(CPACK_PACKAGE_CONTACT "The Doorwarden Administration developers <developers@doorwarden.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's scripts make the group doorwarden; View and Documentation open files through
# xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "passwd")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${dw_package_sources}/postinst ${dw_package_sources}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
