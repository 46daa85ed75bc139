// The page's calculations, away from the page: the module is loaded and
// started here once, so that neither its loader nor its WebAssembly ever
// runs on the page's own thread. Each message is answered in turn:
// {start: language} with the decimal mark of that language, {texts} with
// {text, failed}, the head loss's text or the error box's message.
import loadCalculator from "./headloss-page.js";

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const loading = loadCalculator();

// The module reads the decimal mark from navigator.language: here it reads
// the page's, which follows the user's settings where a worker's may not.
function startIn(module, language) {
    Object.defineProperty(self.navigator, "language", {value: language, configurable: true});
    return String.fromCharCode(module._StartCalculator());
}

// Copies a text into the module's memory: its address and length in bytes.
function copyIn(module, text) {
    const bytes = encoder.encode(text);
    const address = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, address);
    return [address, bytes.length];
}

function calculate(module, [flow, diameter, length]) {
    const texts = [flow, diameter, length].map((text) => copyIn(module, text));
    const out = module._malloc(8);
    try {
        const answer = module._CalculateForPage(...texts.flat(), out, out + 4);
        const view = new DataView(module.HEAPU8.buffer);
        const bytes = view.getUint32(out, true);
        const failed = view.getInt32(out + 4, true) !== 0;
        return {text: decoder.decode(module.HEAPU8.subarray(answer, answer + bytes)), failed};
    } finally {
        module._free(out);
        for (const [address] of texts) module._free(address);
    }
}

// Messages are answered in the order they came, once the module is up.
let queue = loading;
self.addEventListener("message", ({data}) => {
    queue = queue.then(async (module) => {
        try {
            if ("start" in data) self.postMessage({mark: startIn(module, data.start)});
            else self.postMessage(calculate(module, data.texts));
        } catch (error) {
            self.postMessage({error: String(error?.message ?? error)});
        }
        return module;
    }, (error) => {
        self.postMessage({error: String(error?.message ?? error)});
        throw error;
    });
});
