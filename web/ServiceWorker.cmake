# Writes the service worker from its template: the page's files with the
# SHA-256 digest of each, which it checks before it keeps a version, and a
# version drawn from them all.
# cmake -DSITE=<folder> -DFILES=<file;...> -DTEMPLATE=<template> -P ServiceWorker.cmake
set(digests)
set(entries)
foreach(file ${FILES})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${digest} ${file}\n")
    list(APPEND entries "\"./${file}\": \"${digest}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 CACHE_VERSION)
list(JOIN entries ",\n    " KEPT_FILES)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
