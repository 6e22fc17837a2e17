# The program's own pictures: the loader and its SVG files, compiled in as a Qt resource.
# Appends the sources to VELTRANE_PICTURE_SOURCES; the target that takes them links Qt6::Svg.
# The resource is compiled here, so the target needs no AUTORCC, and a target with AUTORCC on
# leaves the listed qrc alone.
find_package(Qt6 REQUIRED COMPONENTS Gui Svg)

qt6_add_resources(VELTRANE_PICTURE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures.qrc)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/pictures.qrc PROPERTIES SKIP_AUTORCC ON)
list(APPEND VELTRANE_PICTURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pictures.h
  ${CMAKE_CURRENT_LIST_DIR}/pictures.qrc)
