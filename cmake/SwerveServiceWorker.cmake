# Writes the site's service worker from its template: the site's files, each
# with its SHA-256 (the worker keeps only files that match it), and a hash of
# their names and content that names the build's cache. Run by the web build after every change to the site, and by the
# offline test on a changed copy of a site:
#   cmake -DSITE_DIR=FOLDER -DTEMPLATE=web/service_worker.js.in -P cmake/SwerveServiceWorker.cmake
if(NOT IS_DIRECTORY "${SITE_DIR}" OR NOT EXISTS "${TEMPLATE}")
    message(FATAL_ERROR "usage: cmake -DSITE_DIR=FOLDER -DTEMPLATE=FILE -P SwerveServiceWorker.cmake")
endif()
set(worker service_worker.js)

file(GLOB_RECURSE files RELATIVE "${SITE_DIR}" LIST_DIRECTORIES false "${SITE_DIR}/*")
list(REMOVE_ITEM files ${worker})
list(SORT files)
set(content "")
# Only files by name: the site's own address (its folder) is answered with
# index.html by the worker, as some hosts do not serve it.
set(SITE_FILES "")
foreach(file IN LISTS files)
    file(SHA256 "${SITE_DIR}/${file}" sum)
    string(APPEND content "${file} ${sum}\n")
    string(APPEND SITE_FILES "\n  '${file}': '${sum}',")
endforeach()
string(SHA256 SITE_BUILD "${content}")
string(SUBSTRING "${SITE_BUILD}" 0 16 SITE_BUILD)

configure_file("${TEMPLATE}" "${SITE_DIR}/${worker}" @ONLY)
# configure_file leaves an unchanged file as it was: dated now, the build
# knows the worker is up to date.
file(TOUCH_NOCREATE "${SITE_DIR}/${worker}")
