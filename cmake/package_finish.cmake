# The Debian package's last step before it is packed (CPACK_PRE_BUILD_SCRIPTS), doing what
# debhelper does to a Debian package's files: removes from the programs, which CPack has
# stripped, the .comment and .note sections as dh_strip does (the compilers' names, no use to
# anyone running them), and compresses the manual pages and the changelog with gzip -9n (no
# name or time inside, so the same sources give the same package).
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB programs ${root}/bin/*)
foreach(file ${programs})
  execute_process(COMMAND ${CPACK_WAITLINE_STRIP} --remove-section=.comment --remove-section=.note
                          ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CPACK_WAITLINE_STRIP} could not strip ${file}")
  endif()
endforeach()
file(GLOB_RECURSE pages ${root}/share/man/*.[1-9])
file(GLOB changelogs ${root}/share/doc/*/changelog)
foreach(file ${pages} ${changelogs})
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endforeach()
