# What a user's tools need beside the programs (editor highlighting and shell
# completion), and the Debian package of the whole install, made by
# "cpack -G DEB" from a build tree (cmake --workflow --preset deb).

# Whole folders, so that a Vim file or an extension file added later is
# installed too.
install(DIRECTORY editors/vim/ DESTINATION share/vim/vimfiles)
# The TextMate grammar with its VS Code manifest: the folder is an extension.
install(DIRECTORY editors/textmate/ DESTINATION share/glommerax/textmate)

# One completion script serves every command; bash-completion loads a
# command's completion from the file of the command's name, so the others
# are links to it.
set(GLOMMERAX_COMPLETION_DIR share/bash-completion/completions)
install(FILES completion/glommerax.bash DESTINATION ${GLOMMERAX_COMPLETION_DIR} RENAME glommerax)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/completion-links)
foreach(command glommerax-days glommerax-fit glommerax-check glommerax-lsp)
    file(CREATE_LINK glommerax ${CMAKE_BINARY_DIR}/completion-links/${command} SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/completion-links/${command} DESTINATION ${GLOMMERAX_COMPLETION_DIR})
endforeach()

install(FILES completion/_glommerax DESTINATION share/zsh/vendor-completions)

set(GLOMMERAX_PACKAGE_MAINTAINER "glommerax maintainers <maintainers@glommerax.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME glommerax)
set(CPACK_PACKAGE_VENDOR "the glommerax authors")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "${GLOMMERAX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interpreter for GLOMMERAX, a language that changes every day")
set(CPACK_PACKAGE_DESCRIPTION
    "GLOMMERAX is a small imperative language of upper-case English keyword lines
over signed 32-bit cells and run-time names, with a macro preprocessor in
front. Every calendar day a generator seeded from the local date draws the
day's rules on names and the instruction types allowed; a program that
breaks them is rejected when it is loaded.
.
This package holds the interpreter glommerax, its companion tools, their
manual pages, the language server glommerax-lsp for editors, highlighting
for Vim and for editors that read TextMate grammars, and bash completion.")
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, vim, zsh")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The Debian parts of the install (compressed manual pages, copyright and
# changelog) are added to the staged files just before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/debian_layout.cmake)
# CPack passes its own (CPACK_) variables on to that script.
set(CPACK_GLOMMERAX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
include(CPack)
