# Installing and packaging: the programs into bin, a compressed manual page
# for each into share/man/man1, bash completion, and a Debian package made by
# `cpack -G DEB` in the build tree.
set(installed_programs vesk vupdate vreader kd5817 vsk vview vpayload)
foreach(program ${installed_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
    # Debian keeps manual pages compressed, without a time stamp in the file.
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/man/${program}.1 > ${page}
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${program}.1 VERBATIM)
    list(APPEND manual_pages ${page})
    install(FILES ${page} DESTINATION share/man/man1)
  endif()
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${PROJECT_SOURCE_DIR}/completion/vsk ${PROJECT_SOURCE_DIR}/completion/vesk
        DESTINATION share/bash-completion/completions)

set(package_name snippet-packets)
set(package_doc ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${package_doc}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${package_doc}
                   COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${package_doc}/changelog.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${package_doc}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${package_doc}/changelog.gz
        DESTINATION share/doc/${package_name})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME ${package_name})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Snippet packets maintainers <maintainers@snippet-packets.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "archiver, updater and block encoder for snippet packets")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "vesk keeps source snippets in compressed .VSK packet files, vsk lists,\n"
    "tests, extracts, searches and exports them, vupdate merges a payload of new\n"
    "snippets into a collection, vpayload builds such an updater, vview is its\n"
    "text viewer and kd5817 encodes any file as blocks of printable text.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
