# Builds the page with Vite and stores its files in the executable.
#
# The page is rebuilt whenever one of its sources changes. Set
# QUILLVIEW_PAGE_DIST to an already built page folder to skip npm.

set(QUILLVIEW_PAGE_DIR ${CMAKE_SOURCE_DIR}/page)
set(QUILLVIEW_PAGE_DIST "" CACHE PATH "Prebuilt page folder (skips the npm build)")
set(QUILLVIEW_PAGE_SOURCE ${CMAKE_BINARY_DIR}/generated/page_files_data.cpp)

if(QUILLVIEW_PAGE_DIST)
  set(page_dist ${QUILLVIEW_PAGE_DIST})
  set(page_stamp_depends)
else()
  set(page_dist ${CMAKE_BINARY_DIR}/page-dist)
  file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS
    ${QUILLVIEW_PAGE_DIR}/src/*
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
  set(page_stamp_depends ${CMAKE_BINARY_DIR}/page-dist.stamp)
endif()

add_custom_command(
  OUTPUT ${QUILLVIEW_PAGE_SOURCE}
  COMMAND embed_page ${page_dist} ${QUILLVIEW_PAGE_SOURCE}
  DEPENDS embed_page ${page_stamp_depends}
  COMMENT "Embedding the page"
  VERBATIM)
