// The frictional head loss of water in a cast-iron pipe, exact to the last
// bit: the program's own calculation and batch tool, compiled to
// WebAssembly (pipe-head-loss-core.wasm, beside this file), behind a thin
// wrapper. The same in Node and the browsers, on the main thread or in a
// worker; it depends on nothing.
import loadCore from "./pipe-head-loss-core.js";

// The record's quantities, in its order.
const FIELDS = ["FlowRate", "Diameter", "PipeLength", "ResistanceFactor", "SpecificResistance",
                "Correction", "Velocity", "CrossSection", "PiValue", "HeadLoss"];

// A calculation that failed: message is the error box's text, state the
// record as the run left it.
export class HeadLossError extends Error {
    constructor(message, state) {
        super(message);
        this.name = new.target.name;
        this.state = state;
    }
}
// A text that is not a number.
export class ConvertError extends HeadLossError {}
// The processor's faults, which stop the calculation at the step that made them.
export class InvalidOperation extends HeadLossError {}
export class ZeroDivide extends HeadLossError {}
export class Overflow extends HeadLossError {}

// By the outcome the module gives (module.cpp's Outcome).
const ERRORS = [null, ConvertError, InvalidOperation, ZeroDivide, Overflow, HeadLossError];

const encoder = new TextEncoder();
const decoder = new TextDecoder("utf-8", {ignoreBOM: true});

async function instantiate(wasm, imports) {
    if (wasm instanceof WebAssembly.Module) return WebAssembly.instantiate(wasm, imports);
    if (wasm instanceof ArrayBuffer || ArrayBuffer.isView(wasm))
        return (await WebAssembly.instantiate(wasm, imports)).instance;
    const url = new URL(wasm, import.meta.url);
    if (url.protocol === "file:") {
        const {readFile} = await import("node:fs/promises");
        return (await WebAssembly.instantiate(await readFile(url), imports)).instance;
    }
    const response = fetch(url);
    // A server that sends another type than application/wasm still serves it.
    try {
        return (await WebAssembly.instantiateStreaming(response, imports)).instance;
    } catch (error) {
        const answer = await response;
        if (!answer.ok) throw new Error(`${url} could not be fetched (${answer.status})`);
        return (await WebAssembly.instantiate(await answer.arrayBuffer(), imports)).instance;
    }
}

// The module once per place it comes from.
const cores = new Map();

function core(wasm = new URL("pipe-head-loss-core.wasm", import.meta.url)) {
    const key = wasm instanceof URL ? wasm.href : wasm;
    if (!cores.has(key)) {
        cores.set(key, new Promise((resolve, reject) => {
            loadCore({
                instantiateWasm(imports, receive) {
                    instantiate(wasm, imports).then(receive, reject);
                    return {};
                },
            }).then((module) => resolve(new Core(module)), reject);
        }));
    }
    return cores.get(key);
}

// The module's memory and its C functions (module.cpp).
class Core {
    constructor(module) {
        this.module = module;
        this.slot = module._malloc(8);
        // Where the texts of one call go, grown as a call needs.
        this.scratch = 0;
        this.scratchBytes = 0;
    }

    get bytes() {
        return this.module.HEAPU8;
    }

    // Copies bytes into the module's memory; the caller frees the address.
    copyIn(bytes) {
        const address = this.module._malloc(Math.max(bytes.length, 1));
        this.bytes.set(bytes, address);
        return address;
    }

    // The length the last call left in the slot.
    slotSize() {
        return this.module.HEAPU32[this.slot >> 2];
    }

    answerBytes() {
        const address = this.module._Answer(this.slot);
        return this.bytes.subarray(address, address + this.slotSize());
    }

    answer() {
        return decoded(this.answerBytes());
    }

    // Calls fn with the UTF-8 texts one after another in the scratch
    // memory: its address, then the length of each.
    withTexts(texts, fn) {
        const most = texts.reduce((sum, text) => sum + 3 * text.length, 0);
        if (most > this.scratchBytes) {
            this.module._free(this.scratch);
            this.scratchBytes = Math.max(most, 256);
            this.scratch = this.module._malloc(this.scratchBytes);
        }
        const lengths = [];
        let at = this.scratch;
        for (const text of texts) {
            const {written} = encoder.encodeInto(text, this.bytes.subarray(at, at + 3 * text.length));
            lengths.push(written);
            at += written;
        }
        return fn(this.scratch, ...lengths);
    }

    // The record of a calculator as an object of its quantities by name.
    state(handle) {
        const at = this.module._CalculatorState(handle) >> 3;
        const values = this.module.HEAPF64;
        const state = {};
        FIELDS.forEach((name, i) => { state[name] = values[at + i]; });
        return state;
    }
}

// A short text of the module's is mostly ASCII: read without a decoder.
function decoded(bytes) {
    if (bytes.length > 64 || bytes.some((byte) => byte > 0x7f)) return decoder.decode(bytes);
    return String.fromCharCode.apply(null, bytes);
}

function concat(pieces) {
    const all = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
        all.set(piece, at);
        at += piece.length;
    }
    return all;
}

const freed = new FinalizationRegistry(({core, handle}) => core.module._DeleteCalculator(handle));

// A number is read as its shortest round-trip text, with the calculator's mark.
function textOf(value, mark, what) {
    if (typeof value === "string") return value;
    if (typeof value === "number") return String(value).replace(".", mark);
    throw new TypeError(`${what} must be a string or a number, not ${typeof value}`);
}

function checkedMark(decimalMark) {
    if (typeof decimalMark !== "string")
        throw new TypeError("decimalMark must be a string of one character");
    return decimalMark;
}

// A calculator with its own record and decimal mark (the window's calculator).
class Calculator {
    #core;
    #handle;
    #mark;

    constructor(core, decimalMark) {
        this.#core = core;
        this.#handle = core.withTexts([checkedMark(decimalMark)],
                                      (address, bytes) => core.module._NewCalculator(address, bytes));
        if (!this.#handle) throw new RangeError(core.answer());
        this.#mark = decimalMark;
        freed.register(this, {core, handle: this.#handle}, this);
    }

    get decimalMark() {
        return this.#mark;
    }

    set decimalMark(mark) {
        const core = this.#core;
        const set = core.withTexts([checkedMark(mark)], (address, bytes) =>
            core.module._SetCalculatorDecimalMark(this.#live(), address, bytes));
        if (!set) throw new RangeError(core.answer());
        this.#mark = mark;
    }

    // The record as it stands: zero before the first calculation.
    get state() {
        return this.#core.state(this.#live());
    }

    headLoss(flow, diameter, length) {
        const core = this.#core;
        const texts = [textOf(flow, this.#mark, "flow"), textOf(diameter, this.#mark, "diameter"),
                       textOf(length, this.#mark, "length")];
        const outcome = core.withTexts(texts, (address, ...bytes) =>
            core.module._CalculateOne(this.#live(), address, ...bytes));
        const text = core.answer();
        const state = this.state;
        if (outcome) throw new ERRORS[outcome](text, state);
        return {text, value: state.HeadLoss, state};
    }

    headLosses(flows, diameters, lengths, {state = false} = {}) {
        const columns = [flows, diameters, lengths].map((column) => Array.from(column));
        const rows = columns[0].length;
        if (columns.some((column) => column.length !== rows))
            throw new RangeError("flows, diameters and lengths must be as many");
        const texts = [];
        for (let row = 0; row < rows; ++row) {
            texts.push(textOf(columns[0][row], this.#mark, "flow"),
                       textOf(columns[1][row], this.#mark, "diameter"),
                       textOf(columns[2][row], this.#mark, "length"));
        }
        return computeMany(this.#core, this.#live(), texts, rows, state);
    }

    // Frees the calculator's memory now rather than when it is collected.
    dispose() {
        if (!this.#handle) return;
        freed.unregister(this);
        this.#core.module._DeleteCalculator(this.#handle);
        this.#handle = 0;
    }

    #live() {
        if (!this.#handle) throw new Error("the calculator has been disposed of");
        return this.#handle;
    }
}

// The texts of many rows in one piece of memory, with where each ends.
function encodeAll(texts) {
    const joined = texts.join("");
    const bytes = encoder.encode(joined);
    const ends = new Uint32Array(texts.length);
    if (bytes.length === joined.length) {
        let end = 0;
        texts.forEach((text, i) => { ends[i] = end += text.length; });
        return {bytes, ends};
    }
    const pieces = texts.map((text) => encoder.encode(text));
    let end = 0;
    pieces.forEach((piece, i) => { ends[i] = end += piece.length; });
    return {bytes: concat(pieces), ends};
}

// Many rows through one calculator in one call: their values, texts and
// errors, and with withState their records, one Float64Array a quantity.
function computeMany(core, handle, texts, rows, withState) {
    const {module} = core;
    const {bytes, ends} = encodeAll(texts);
    const words = Uint32Array.BYTES_PER_ELEMENT;
    const doubles = Float64Array.BYTES_PER_ELEMENT;
    const textsAt = core.copyIn(bytes);
    const endsAt = module._malloc(Math.max(ends.byteLength, 1));
    const outcomesAt = module._malloc(Math.max(rows, 1));
    const valuesAt = module._malloc(Math.max(rows * doubles, 1));
    const answerEndsAt = module._malloc(Math.max(rows * words, 1));
    const statesAt = withState ? module._malloc(Math.max(rows * FIELDS.length * doubles, 1)) : 0;
    try {
        new Uint32Array(module.HEAPU8.buffer, endsAt, ends.length).set(ends);
        module._CalculateMany(handle, textsAt, endsAt, rows, outcomesAt, valuesAt, answerEndsAt,
                              statesAt);
        const buffer = module.HEAPU8.buffer;
        const outcomes = new Uint8Array(buffer, outcomesAt, rows);
        const values = new Float64Array(buffer, valuesAt, rows).slice();
        const answerEnds = new Uint32Array(buffer, answerEndsAt, rows);
        const answer = core.answerBytes();
        const all = decoder.decode(answer);
        const ascii = all.length === answer.length;
        const texts = new Array(rows).fill(null);
        const errors = new Array(rows).fill(null);
        for (let row = 0, start = 0; row < rows; start = answerEnds[row++]) {
            const text = ascii ? all.slice(start, answerEnds[row])
                               : decoder.decode(answer.subarray(start, answerEnds[row]));
            if (outcomes[row]) errors[row] = text;
            else texts[row] = text;
        }
        const result = {values, texts, errors}
        if (withState) {
            const states = new Float64Array(buffer, statesAt, rows * FIELDS.length);
            result.state = Object.fromEntries(FIELDS.map((name, field) => {
                const column = new Float64Array(rows);
                for (let row = 0; row < rows; ++row) column[row] = states[row * FIELDS.length + field];
                return [name, column];
            }));
        }
        return result;
    } finally {
        for (const address of [textsAt, endsAt, outcomesAt, valuesAt, answerEndsAt, statesAt])
            if (address) module._free(address);
    }
};

// A calculator of its own record, its texts read with decimalMark.
export async function createCalculator({decimalMark = ".", wasm} = {}) {
    return new Calculator(await core(wasm), decimalMark);
}

// The pieces of a file, a Blob, a stream, bytes or a text, as they come.
function piecesOf(input) {
    if (typeof input === "string") return [encoder.encode(input)];
    if (input instanceof ArrayBuffer) return [new Uint8Array(input)];
    if (ArrayBuffer.isView(input))
        return [new Uint8Array(input.buffer, input.byteOffset, input.byteLength)];
    if (typeof Blob === "function" && input instanceof Blob) return piecesOf(input.stream());
    if (typeof input?.getReader === "function") return readerPieces(input.getReader());
    if (input?.[Symbol.asyncIterator] || input?.[Symbol.iterator]) return iteratedPieces(input);
    throw new TypeError("a file is read from a Blob, a stream, bytes or a string");
}

async function* readerPieces(reader) {
    try {
        for (let piece = await reader.read(); !piece.done; piece = await reader.read())
            yield* piecesOf(piece.value);
    } finally {
        reader.releaseLock();
    }
}

async function* iteratedPieces(iterable) {
    for await (const piece of iterable) yield* piecesOf(piece);
}

// Where the results go: a function given each piece, or a WritableStream.
function writerOf(output) {
    if (typeof output === "function") return {write: output, close() {}, release() {}};
    const writer = output.getWriter();
    return {write: (bytes) => writer.write(bytes), close: () => writer.close(),
            release: () => writer.releaseLock()};
}

const FLAGS = {csv: 1, json: 2, state: 4, header: 8, keepInput: 16};

// A file of pipes through the batch tool: its formats, options and bytes.
export async function computeFile(input, options = {}) {
    const {decimalMark = ".", delimiter = "", output, onProgress, signal, wasm} = options;
    const core_ = await core(wasm);
    const {module} = core_;
    let flags = 0;
    for (const [name, flag] of Object.entries(FLAGS)) if (options[name]) flags |= flag;
    const run = core_.withTexts([checkedMark(decimalMark), String(delimiter)],
        (address, markBytes, delimiterBytes) => module._NewFileRun(
            flags, address, markBytes, address + markBytes, delimiterBytes));
    if (!run) throw new RangeError(core_.answer());
    const input_ = piecesOf(input);
    const pieces = [];
    const writer = output ? writerOf(output) : {write: (bytes) => pieces.push(bytes),
                                                close() {}, release() {}};
    // Each call gives the output it made, copied out before the next call.
    const made = (address) => core_.bytes.slice(address, address + core_.slotSize());
    const write = async (bytes) => { if (bytes.length) await writer.write(bytes); };
    let error = null;
    let read = 0;
    try {
        for await (const piece of input_) {
            signal?.throwIfAborted();
            const address = core_.copyIn(piece);
            try {
                await write(made(module._AppendToFileRun(run, address, piece.length, core_.slot)));
            } finally {
                module._free(address);
            }
            read += piece.length;
            onProgress?.(read);
        }
        signal?.throwIfAborted();
        await write(made(module._EndFileRun(run, core_.slot)));
        await writer.close();
    } catch (stopped) {
        error = stopped;
        writer.release();
    }
    const outcome = {rows: module._FileRunRows(run), failedRows: module._FileRunFailedRows(run),
                     error};
    module._DeleteFileRun(run);
    if (!output) outcome.results = new Blob(pieces);
    return outcome;
}
