# Builds the page with Vite and stores its files, and the window icon, in the
# executable.
#
# The page is rebuilt whenever one of its sources changes. Set
# QUILLVIEW_PAGE_DIST to an already built page folder to skip npm.

set(QUILLVIEW_PAGE_DIR ${CMAKE_SOURCE_DIR}/page)
set(QUILLVIEW_PAGE_DIST "" CACHE PATH "Prebuilt page folder (skips the npm build)")
set(QUILLVIEW_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(QUILLVIEW_PAGE_SOURCE ${QUILLVIEW_GENERATED_DIR}/page_files_data.cpp)
set(QUILLVIEW_ICON_SOURCE ${QUILLVIEW_GENERATED_DIR}/app_icon_images_data.cpp)

if(QUILLVIEW_PAGE_DIST)
  set(page_dist ${QUILLVIEW_PAGE_DIST})
  file(GLOB_RECURSE page_dist_depends CONFIGURE_DEPENDS ${page_dist}/*)
else()
  set(page_dist ${CMAKE_BINARY_DIR}/page-dist)
  file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS
    ${QUILLVIEW_PAGE_DIR}/src/*
    ${QUILLVIEW_PAGE_DIR}/public/*
    ${QUILLVIEW_PAGE_DIR}/index.html
    ${QUILLVIEW_PAGE_DIR}/package.json
    ${QUILLVIEW_PAGE_DIR}/package-lock.json
    ${QUILLVIEW_PAGE_DIR}/vite.config.ts
    ${QUILLVIEW_PAGE_DIR}/tsconfig.json)
  find_program(NPM npm REQUIRED)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/page-dist.stamp
    COMMAND ${NPM} run --silent build -- --outDir ${page_dist} --emptyOutDir
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page-dist.stamp
    WORKING_DIRECTORY ${QUILLVIEW_PAGE_DIR}
    DEPENDS ${page_sources}
    COMMENT "Building the page"
    VERBATIM)
  set(page_dist_depends ${CMAKE_BINARY_DIR}/page-dist.stamp)
endif()

# embed_page leaves its source untouched when the text is the same, so an
# unchanged page costs no recompilation; the stamp records that the step ran,
# so that it is not repeated on every build.
add_custom_command(
  OUTPUT ${QUILLVIEW_PAGE_SOURCE}.stamp ${QUILLVIEW_PAGE_SOURCE}
  COMMAND embed_page ${page_dist} ${QUILLVIEW_PAGE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E touch ${QUILLVIEW_PAGE_SOURCE}.stamp
  DEPENDS embed_page ${page_dist_depends}
  COMMENT "Embedding the page"
  VERBATIM)

set(QUILLVIEW_ICON_IMAGES
  ${CMAKE_SOURCE_DIR}/icons/32x32.png
  ${CMAKE_SOURCE_DIR}/icons/128x128.png
  ${CMAKE_SOURCE_DIR}/icons/128x128@2x.png)
add_custom_command(
  OUTPUT ${QUILLVIEW_ICON_SOURCE}.stamp ${QUILLVIEW_ICON_SOURCE}
  COMMAND embed_page --icons ${QUILLVIEW_ICON_SOURCE} ${QUILLVIEW_ICON_IMAGES}
  COMMAND ${CMAKE_COMMAND} -E touch ${QUILLVIEW_ICON_SOURCE}.stamp
  DEPENDS embed_page ${QUILLVIEW_ICON_IMAGES}
  COMMENT "Embedding the window icon"
  VERBATIM)
