// The calculation in WebAssembly: the same code as the desktop programs',
// computing in the same 80-bit extended format through MPFR.
import loadCalculator from "./headloss-page.js";

let module = null;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Loads the module; returns the decimal mark of the browser's language.
export async function startCalculator() {
    module = await loadCalculator();
    return String.fromCharCode(module._StartCalculator());
}

// Reads the browser's language again; returns its decimal mark.
export function reloadDecimalMark() {
    return String.fromCharCode(module._StartCalculator());
}

// Copies a text into the module's memory: its address and length in bytes.
function copyIn(text) {
    const bytes = encoder.encode(text);
    const address = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, address);
    return [address, bytes.length];
}

// {text, failed}: the head loss's text, or the message the error box shows.
export function calculate(flow, diameter, length) {
    const texts = [flow, diameter, length].map(copyIn);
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
