# Strict warnings for the project's own targets; Qt and system headers are included as system
# headers by their imported targets, so they stay quiet.
function(veltrane_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference -Wformat=2
    -Wimplicit-fallthrough)
  if(VELTRANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS)
endfunction()

# A static library of one subsystem: `veltrane_library(name SOURCES ... LINKS ...)`.
#
# What links it sees its headers, and only those: they are linked into a folder of the library's
# own in the build tree, at their paths under src/. An include of a header from a library that is
# not linked, such as a window's header in a core folder, then fails to build.
function(veltrane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set(headers ${PROJECT_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${headers})
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "\\.h$")
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH include_path ${PROJECT_SOURCE_DIR}/src ${path})
      get_filename_component(header_folder ${headers}/${include_path} DIRECTORY)
      file(MAKE_DIRECTORY ${header_folder})
      file(CREATE_LINK ${path} ${headers}/${include_path} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${name} PUBLIC ${headers})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  veltrane_warnings(${name})
endfunction()
