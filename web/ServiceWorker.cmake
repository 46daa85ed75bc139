# Writes the service worker from its template: the list of the page's files
# and a version drawn from their contents.
# cmake -DSITE=<folder> -DFILES=<file;...> -DTEMPLATE=<template> -P ServiceWorker.cmake
set(digests)
set(names)
foreach(file ${FILES})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${digest} ${file}\n")
    list(APPEND names "\"./${file}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 CACHE_VERSION)
list(JOIN names ",\n    " KEPT_FILES)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
