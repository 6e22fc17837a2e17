# Installs the build into a scratch staging folder, as a package build does, and checks what a
# desktop needs from it: the program, a valid menu entry that names them, the icon in every size
# with the pixel size its folder promises, valid AppStream metainfo for this version, a manual
# page that renders without warnings, and a bash completion that completes.
#
#   cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DICON_SIZES=16;22;... -DVERSION=1.8
#         -DMETAINFO=<id>.metainfo.xml -P CheckInstall.cmake

foreach(tool desktop-file-validate appstreamcli man bash)
  string(MAKE_C_IDENTIFIER ${tool} variable)
  find_program(${variable} ${tool})
  if(NOT ${variable})
    message(FATAL_ERROR "${tool} is missing: bash scripts/install-deps.sh test")
  endif()
endforeach()

set(failures "")
function(fail message)
  set(failures "${failures}\n  ${message}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
    ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
set(usr ${STAGE_DIR}/usr)

# The program sits alone in its folder, which it reads its data folder's file from; bin/ links it.
if(NOT EXISTS ${usr}/lib/veltrane/veltrane OR IS_DIRECTORY ${usr}/lib/veltrane/veltrane)
  fail("lib/veltrane/veltrane is missing")
else()
  execute_process(COMMAND test -x ${usr}/lib/veltrane/veltrane RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    fail("lib/veltrane/veltrane is not executable")
  endif()
endif()
if(NOT IS_SYMLINK ${usr}/bin/veltrane)
  fail("bin/veltrane is not a link to ../lib/veltrane/veltrane")
else()
  file(READ_SYMLINK ${usr}/bin/veltrane link)
  if(NOT link STREQUAL "../lib/veltrane/veltrane")
    fail("bin/veltrane links to '${link}', not to ../lib/veltrane/veltrane")
  endif()
endif()

set(desktop ${usr}/share/applications/veltrane.desktop)
if(NOT EXISTS ${desktop})
  fail("share/applications/veltrane.desktop is missing")
else()
  # Hints and warnings count too: a menu entry should pass the check without remarks.
  execute_process(COMMAND ${desktop_file_validate} ${desktop}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    fail("desktop-file-validate rejects veltrane.desktop: ${output}")
  endif()
  # The entry starts the installed program and shows the installed icon.
  file(STRINGS ${desktop} exec_lines REGEX "^Exec=")
  file(STRINGS ${desktop} icon_lines REGEX "^Icon=")
  if(NOT exec_lines STREQUAL "Exec=veltrane")
    fail("the menu entry starts '${exec_lines}', not the installed bin/veltrane")
  endif()
  if(NOT icon_lines STREQUAL "Icon=veltrane")
    fail("the menu entry shows '${icon_lines}', not the installed icon veltrane")
  endif()
endif()

set(theme ${usr}/share/icons/hicolor)
if(NOT EXISTS ${theme}/scalable/apps/veltrane.svg)
  fail("the scalable icon scalable/apps/veltrane.svg is missing")
endif()
foreach(side IN LISTS ICON_SIZES)
  set(png ${theme}/${side}x${side}/apps/veltrane.png)
  if(NOT EXISTS ${png})
    fail("the icon ${side}x${side}/apps/veltrane.png is missing")
    continue()
  endif()
  # A PNG starts with its 8-byte signature and the IHDR chunk: length, type, width, height.
  file(READ ${png} header HEX LIMIT 24)
  string(SUBSTRING "${header}" 0 32 signature)
  if(NOT signature STREQUAL "89504e470d0a1a0a0000000d49484452")
    fail("${side}x${side}/apps/veltrane.png is not a PNG")
    continue()
  endif()
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL side OR NOT height EQUAL side)
    fail("${side}x${side}/apps/veltrane.png is ${width}x${height} pixels")
  endif()
endforeach()

set(metainfo ${usr}/share/metainfo/${METAINFO})
if(NOT EXISTS ${metainfo})
  fail("share/metainfo/${METAINFO} is missing")
else()
  # Warnings count as much as errors; --no-net leaves the addresses unvisited.
  execute_process(COMMAND ${appstreamcli} validate --no-net --explain ${metainfo}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
    fail("appstreamcli rejects ${METAINFO}:\n${output}")
  endif()
  # It describes the installed menu entry and command, and this version.
  file(READ ${metainfo} content)
  string(REPLACE "." "\\." version_pattern ${VERSION})
  if(NOT content MATCHES "<launchable type=\"desktop-id\">veltrane\\.desktop</launchable>")
    fail("${METAINFO} does not launch veltrane.desktop")
  endif()
  if(NOT content MATCHES "<binary>veltrane</binary>")
    fail("${METAINFO} does not provide the command veltrane")
  endif()
  if(NOT content MATCHES "<release version=\"${version_pattern}\" date=\"[0-9]+-[0-9]+-[0-9]+\"")
    fail("${METAINFO} has no release ${VERSION} with a date")
  endif()
endif()

set(manual ${usr}/share/man/man1/veltrane.1)
if(NOT EXISTS ${manual})
  fail("share/man/man1/veltrane.1 is missing")
else()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8 ${man} --warnings -l ${manual}
    RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    fail("man renders veltrane.1 with complaints:\n${errors}")
  endif()
  foreach(section NAME SYNOPSIS DESCRIPTION "START MODES" COMMANDS OPTIONS "EXIT STATUS" FILES
                  ENVIRONMENT EXAMPLES "SEE ALSO")
    if(NOT page MATCHES "\n${section}\n")
      fail("the manual page has no section ${section}")
    endif()
  endforeach()
endif()

set(completion ${usr}/share/bash-completion/completions/veltrane)
if(NOT EXISTS ${completion})
  fail("share/bash-completion/completions/veltrane is missing")
else()
  execute_process(COMMAND ${bash} ${CMAKE_CURRENT_LIST_DIR}/CheckCompletion.bash ${completion}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    fail("the bash completion completes wrongly:\n${output}")
  endif()
endif()

file(REMOVE_RECURSE ${STAGE_DIR})
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "The installation is incomplete:${failures}")
endif()
message(STATUS "The installation holds the program, a valid menu entry, every icon size, valid "
  "metainfo, a clean manual page and a working bash completion")
