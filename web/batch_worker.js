// Computes a user's file with the batch tool, away from the page so that it
// never freezes: the tool's main() reads the file piece by piece as it asks
// for it, from a folder of its own, and writes its results as they come to
// the browser's private storage (the Origin Private File System), from
// which the page offers them for download. Where the browser has no such
// storage, the results are gathered in memory instead. The file never
// leaves the browser.
import loadCalculator from "./headloss-page.js";

// Character devices of our own, numbered clear of the runtime's (1:x for
// /dev/null, 5:x and 6:x for the terminals, 64:x for /dev/random).
const DEVICES = 240;
const FOLDER = "/input";
const PIECE = 1 << 20;
// The version this worker and its module came with, from their folder.
const VERSION = new URL(".", import.meta.url).pathname.split("/").at(-2);

function makeDevice(FS, path, number, operations) {
    const device = FS.makedev(DEVICES, number);
    FS.registerDevice(device, operations);
    FS.mkdev(path, device);
    return path;
}

// The user's file in its own folder, by its own name whatever it is, read
// from the disk a megabyte at a time whatever the tool asks for.
// failed.read turns true when the file could not be read any more.
function inputDevice(FS, file, reportProgress, failed) {
    const reader = new FileReaderSync();
    let piece = new Uint8Array(0);
    let used = 0;
    let offset = 0;
    const name = /^\.{0,2}$/.test(file.name) ? "table" : file.name;
    FS.mkdir(FOLDER);
    return makeDevice(FS, `${FOLDER}/${name}`, 0, {
        read(stream, buffer, at, length) {
            if (used === piece.length) {
                try {
                    piece = new Uint8Array(reader.readAsArrayBuffer(
                        file.slice(offset, offset + PIECE)));
                } catch (error) {
                    failed.read = true;
                    throw new FS.ErrnoError(29);  // EIO: the file cannot be read any more
                }
                used = 0;
                offset += piece.length;
                reportProgress(offset);
            }
            const step = Math.min(length, piece.length - used);
            buffer.set(piece.subarray(used, used + step), at);
            used += step;
            return step;
        },
    });
}

// Where the results go: a file in private storage written through a
// synchronous handle, a megabyte at a time, or pieces in memory.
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

function outputDevice(FS, store) {
    const buffer = new Uint8Array(PIECE);
    let used = 0;
    const flush = () => {
        if (used) store.write(buffer.subarray(0, used));
        used = 0;
    };
    makeDevice(FS, "/dev/results", 1, {
        write(stream, bytes, at, length) {
            for (let done = 0; done < length;) {
                const step = Math.min(length - done, PIECE - used);
                buffer.set(bytes.subarray(at + done, at + done + step), used);
                used += step;
                done += step;
                if (used === PIECE) flush();
            }
            return length;
        },
    });
    return {path: "/dev/results", flush};
}

// The tool's messages as a person reads them in the page: without the
// program's name in front and without advice about its command line.
function forThePage(lines) {
    return lines.filter((line) => !/^Try '/.test(line))
        .map((line) => line.replace(/^headloss: /, "")).join("\n");
}

self.onmessage = async ({data: {file, options, resultName}}) => {
    let module = null;
    try {
        const messages = [];
        module = await loadCalculator({print() {}, printErr: (line) => messages.push(line)});
        const {FS} = module;
        let reported = 0;
        const failed = {read: false};
        const input = inputDevice(FS, file, (done) => {
            if (done - reported >= file.size / 100 || done === file.size) {
                reported = done;
                self.postMessage({progress: file.size ? done / file.size : 1});
            }
        }, failed);
        const store = await resultStore(resultName);
        const output = outputDevice(FS, store);
        // Standard output becomes the results' device: the first free
        // descriptor is the one just closed.
        FS.close(FS.streams[1]);
        FS.open(output.path, "w");
        const status = module.callMain([...options, input]);
        output.flush();
        const results = store.finish();
        if (failed.read) throw new FS.ErrnoError(29);
        self.postMessage({status, stored: store.stored, results, message: forThePage(messages),
                          version: VERSION});
    } catch (error) {
        const unreadable = module && error instanceof module.FS.ErrnoError;
        const reason = unreadable ? "it could not be read" : String(error?.message ?? error);
        self.postMessage({status: 2, message: `The file could not be computed: ${reason}.`});
    }
};
