# The Debian package's last step before it is packed (CPACK_PRE_BUILD_SCRIPTS): compresses the
# manual pages and the changelog as Debian's packages have them, with gzip -9n (no name or time
# inside, so the same sources give the same package).
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB_RECURSE pages ${root}/share/man/*.[1-9])
file(GLOB changelogs ${root}/share/doc/*/changelog)
foreach(file ${pages} ${changelogs})
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endforeach()
