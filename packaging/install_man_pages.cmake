# Runs while installing, not while configuring: the manual pages name the documentation's folder
# under the prefix of this installation (`make install PREFIX=...`, or /usr in the Debian
# package, which CPack installs with its own prefix), which configuring cannot know.
# Set by the install rule: FD_MAN_SOURCE, FD_MAN_PAGES, FD_VERSION, FD_MANDIR, FD_DOCDIR.
foreach(dir MANDIR DOCDIR)
  if(IS_ABSOLUTE "${FD_${dir}}")
    set(full_${dir} "${FD_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${FD_${dir}}")
  endif()
endforeach()

set(PROJECT_VERSION "${FD_VERSION}")
set(FD_DOC_DIR "${full_DOCDIR}")
# Written straight into the destination: an intermediate file in the build folder would be shared
# by installations to different prefixes running at the same time (the tests do).
set(target "$ENV{DESTDIR}${full_MANDIR}/man1")
file(MAKE_DIRECTORY "${target}")
foreach(page ${FD_MAN_PAGES})
  message(STATUS "Installing: ${target}/${page}.gz")
  configure_file("${FD_MAN_SOURCE}/${page}.in" "${target}/${page}" @ONLY)
  # Compressed as Debian's man reads them; -n keeps the archive free of a name and time stamp.
  execute_process(COMMAND gzip -9 -n -f "${target}/${page}" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${full_MANDIR}/man1/${page}.gz")
endforeach()
