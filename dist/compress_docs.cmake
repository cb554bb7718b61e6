# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack in the staging folder before the package is built: gzip -9n the manual page
# and the changelog, as Debian policy asks (-n leaves the time stamp out, so that two builds
# of the same sources give the same bytes).
file(GLOB_RECURSE docs
  ${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man6/spider-patience.6
  ${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/spider-patience/changelog)
if(NOT docs)
  message(FATAL_ERROR "no manual page or changelog in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(doc IN LISTS docs)
  execute_process(COMMAND gzip -9nf ${doc} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${doc} failed")
  endif()
endforeach()
