# Lays the page's folder out from the build's files. Each version's own
# files go under v/<version>/, a name drawn from their digests and from the
# texts of the files at the root (the page, its manifest and the service
# worker), so that a page and every worker it starts can only ever load
# the files of its own version, whatever a server or a cache still holds.
# The service worker lists every file with its SHA-256, which it checks
# before it keeps a version.
# Included with STAGE (the version's files), FILES (their names), SITE (the
# folder to lay out), PAGE (index.html), MANIFEST and WORKER (templates) and
# HEADERS (_headers) set.
set(digests)
set(file_digests)
foreach(file ${FILES})
    file(SHA256 ${STAGE}/${file} digest)
    string(APPEND digests "${digest} ${file}\n")
    list(APPEND file_digests ${digest})
endforeach()
# The templates by their names only: the same sources anywhere are the same
# version.
foreach(template ${PAGE} ${MANIFEST} ${WORKER})
    file(SHA256 ${template} digest)
    get_filename_component(name ${template} NAME)
    string(APPEND digests "${digest} ${name}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
set(PAGE_FILES v/${VERSION})

file(REMOVE_RECURSE ${SITE})
set(entries)
foreach(file digest IN ZIP_LISTS FILES file_digests)
    get_filename_component(folder ${SITE}/${PAGE_FILES}/${file} DIRECTORY)
    file(COPY ${STAGE}/${file} DESTINATION ${folder})
    list(APPEND entries "\"./${PAGE_FILES}/${file}\": \"${digest}\"")
endforeach()
configure_file(${PAGE} ${SITE}/index.html @ONLY)
configure_file(${MANIFEST} ${SITE}/manifest.webmanifest @ONLY)
configure_file(${HEADERS} ${SITE}/_headers COPYONLY)
# The page itself is kept under its folder's own address.
file(SHA256 ${SITE}/index.html digest)
list(PREPEND entries "\"./\": \"${digest}\"")
file(SHA256 ${SITE}/manifest.webmanifest digest)
list(APPEND entries "\"./manifest.webmanifest\": \"${digest}\"")
list(JOIN entries ",\n    " KEPT_FILES)
configure_file(${WORKER} ${SITE}/service-worker.js @ONLY)
