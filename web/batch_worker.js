// Computes a user's file with the batch tool, away from the page so that it
// never freezes: the tool's main() reads the file piece by piece as it asks
// for it, and its output is gathered for download. The file never leaves
// the browser.
import loadCalculator from "./headloss-page.js";

// A character device of the module's file system with the given reader or
// writer, at a path of its own.
function makeDevice(FS, path, number, operations) {
    const device = FS.makedev(64, number);
    FS.registerDevice(device, operations);
    FS.mkdev(path, device);
    return path;
}

function inputDevice(FS, file, reportProgress) {
    const reader = new FileReaderSync();
    let offset = 0;
    // The file's own name, as the tool names it in a message.
    const name = /^\.{0,2}$/.test(file.name) ? "table" : file.name;
    return makeDevice(FS, "/" + name, 0, {
        read(stream, buffer, at, length) {
            let piece;
            try {
                piece = reader.readAsArrayBuffer(file.slice(offset, offset + length));
            } catch (error) {
                throw new FS.ErrnoError(29);  // EIO: the file cannot be read any more
            }
            buffer.set(new Int8Array(piece), at);
            offset += piece.byteLength;
            reportProgress(offset);
            return piece.byteLength;
        },
    });
}

function outputDevice(FS, chunks) {
    return makeDevice(FS, "/dev/results", 1, {
        write(stream, buffer, at, length) {
            chunks.push(buffer.slice(at, at + length));
            return length;
        },
    });
}

self.onmessage = async ({data: {file, options}}) => {
    try {
        const messages = [];
        const module = await loadCalculator({print() {}, printErr: (line) => messages.push(line)});
        const {FS} = module;
        let reported = 0;
        const input = inputDevice(FS, file, (done) => {
            if (done - reported >= file.size / 100 || done === file.size) {
                reported = done;
                self.postMessage({progress: file.size ? done / file.size : 1});
            }
        });
        const chunks = [];
        // Standard output becomes the gathering device: the first free
        // descriptor is the one just closed.
        FS.close(FS.streams[1]);
        FS.open(outputDevice(FS, chunks), "w");
        const status = module.callMain([...options, input]);
        self.postMessage({status, results: new Blob(chunks), message: messages.join("\n")});
    } catch (error) {
        self.postMessage({status: 2, message: "The file could not be computed: " + error.message});
    }
};
