# SPDX-License-Identifier: MIT
# Installs one manual page, run by `cmake --install` (and by cpack): the
# folders that the page names for a Debian installation are replaced by
# those of this installation, and the page is compressed with gzip when
# GW_GZIP names it.
#
# Set by the install rule: GW_PAGE_SOURCE, GW_PAGE_STAGE (a scratch folder
# of the build tree), GW_GZIP (may be empty), and the folders GW_DOCDIR,
# GW_DATADIR and GW_PAGE_DESTINATION as configured (relative to the prefix
# or absolute).

function(gw_full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

gw_full_path(docdir "${GW_DOCDIR}")
gw_full_path(datadir "${GW_DATADIR}")
gw_full_path(destination "${GW_PAGE_DESTINATION}")

get_filename_component(page "${GW_PAGE_SOURCE}" NAME)
file(READ "${GW_PAGE_SOURCE}" text)
string(REPLACE "/usr/share/doc/grammatikwerkzeuge" "${docdir}" text "${text}")
string(REPLACE "/usr/share/grammatikwerkzeuge" "${datadir}/grammatikwerkzeuge" text "${text}")
file(MAKE_DIRECTORY "${GW_PAGE_STAGE}")
file(WRITE "${GW_PAGE_STAGE}/${page}" "${text}")
set(installed "${GW_PAGE_STAGE}/${page}")
if(GW_GZIP)
  # -n leaves the name and time out of the archive, so builds repeat.
  execute_process(COMMAND "${GW_GZIP}" -9 -n -f "${installed}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page}: ${status}")
  endif()
  set(installed "${installed}.gz")
endif()
file(INSTALL "${installed}" DESTINATION "${destination}")
