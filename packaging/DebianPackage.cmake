# The Debian package: `cpack -G DEB` in the build folder makes
# quillview_<version>_<arch>.deb from the install rules.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR corvexlab)
set(CPACK_PACKAGE_CONTACT "corvexlab <hello@corvexlab.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lightweight Markdown reader")
set(CPACK_PACKAGE_DESCRIPTION
  "QuillView is a fast, lightweight reader for Markdown files. It shows
documents rendered with GitHub Flavored Markdown (tables, task lists,
strikethrough, autolinks and footnotes) with highlighted code.

Every document opens in its own tab; a sidebar lists a folder's documents or
the active document's contents, a find bar searches it, and three colour
themes are offered. It only reads: it never changes a document.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://corvexlab.com/quillview)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "corvexlab <hello@corvexlab.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read from the libraries that the executable links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

include(CPack)
