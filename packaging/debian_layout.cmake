# Run by CPack on the staged install, before it packs the .deb: gives the
# files the layout Debian's policy asks for. Manual pages are compressed
# (gzip -n, so that the package does not change with the build time), a page
# that only sources another becomes a link to it, and the copyright and
# changelog join the package's documentation.

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}/bin")
    message(FATAL_ERROR "no staged install at ${root}")
endif()

function(gzip_in_place file)
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip failed on ${file}")
    endif()
endfunction()

file(GLOB pages "${root}/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
    file(STRINGS "${page}" lines)
    list(LENGTH lines count)
    if(count EQUAL 1 AND lines MATCHES "^\\.so man[1-9]/(.+)$")
        file(REMOVE "${page}")
        file(CREATE_LINK "${CMAKE_MATCH_1}.gz" "${page}.gz" SYMBOLIC)
    else()
        gzip_in_place("${page}")
    endif()
endforeach()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_GLOMMERAX_PACKAGING_DIR}/copyright" DESTINATION "${doc}")
file(COPY "${CPACK_GLOMMERAX_PACKAGING_DIR}/changelog" DESTINATION "${doc}")
file(RENAME "${doc}/changelog" "${doc}/changelog.Debian")
gzip_in_place("${doc}/changelog.Debian")
