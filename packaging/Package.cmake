# The Debian package: `cpack -G DEB` (or the package target) in a release build directory.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrane)
set(CPACK_PACKAGE_VENDOR "Quorrin Programs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard-history manager for the X11 desktop")
# The long description keeps its lines under the 80 columns a package listing shows.
set(CPACK_PACKAGE_DESCRIPTION
  "Veltrane sits in the tray, watches the clipboard and keeps the twelve latest
distinct entries, texts or lists of files, in slots that put back every format
they held. Every capture also goes into a searchable history. It offers a slot
editor, keyboard-layout correction, file operations on copied file lists, a
batch renamer, a notification popup and global hotkeys.")
set(CPACK_PACKAGE_CONTACT "Quorrin Programs <veltrane@quorrin.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://veltrane.quorrin.org")
# dpkg-shlibdeps finds the linked libraries; the update check needs the certificate store over
# https, which no linked library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")

include(CPack)
