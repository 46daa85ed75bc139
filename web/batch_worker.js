// Computes a user's file with the batch tool, through the package's call
// for files, away from the page so that it never freezes: the file is read
// piece by piece and its results written as they come to the browser's
// private storage (the Origin Private File System), from which the page
// offers them for download. Where the browser has no such storage, the
// results are gathered in memory instead. The file never leaves the browser.
import {computeFile} from "./pipe-head-loss.js";

// The version this worker and its module came with, from their folder.
const VERSION = new URL(".", import.meta.url).pathname.split("/").at(-2);

// Where the results go: a file in private storage written through a
// synchronous handle, or pieces in memory, as the tool writes them.
async function resultStore(name) {
    const root = await navigator.storage?.getDirectory?.().catch(() => null);
    const handle = await root?.getFileHandle(name, {create: true}).catch(() => null);
    const access = handle?.createSyncAccessHandle &&
        await handle.createSyncAccessHandle().catch(() => null);
    if (!access) {
        if (handle) await root.removeEntry(name).catch(() => {});
        // Each piece is handed to the browser as it comes, so that the
        // results are never held twice.
        const pieces = [];
        return {stored: false, write: (bytes) => pieces.push(new Blob([bytes])),
                finish: () => new Blob(pieces)};
    }
    access.truncate(0);
    let at = 0;
    return {
        stored: true,
        write(bytes) {
            at += access.write(bytes, {at});
        },
        finish() {
            access.flush();
            access.close();
            return null;
        },
    };
}

self.onmessage = async ({data: {file, options, resultName}}) => {
    try {
        const store = await resultStore(resultName);
        let reported = 0;
        let unwritten = null;
        const {failedRows, error} = await computeFile(file, {
            ...options,
            wasm: new URL("headloss-page.wasm", import.meta.url),
            output(bytes) {
                try {
                    store.write(bytes);
                } catch (error) {
                    unwritten = error;
                    throw error;
                }
            },
            onProgress(done) {
                if (done - reported >= file.size / 100 || done === file.size) {
                    reported = done;
                    self.postMessage({progress: file.size ? done / file.size : 1});
                }
            },
        });
        const results = store.finish();
        // What stops a run is its file, unless the results could not be kept.
        if (error) throw error === unwritten ? error : new Error("it could not be read");
        self.postMessage({status: failedRows ? 1 : 0, stored: store.stored, results,
                          version: VERSION});
    } catch (error) {
        self.postMessage({status: 2,
                          message: `The file could not be computed: ${error?.message ?? error}.`});
    }
};
