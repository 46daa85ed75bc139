// Types of pipe-head-loss.js.

/** Where the WebAssembly module comes from, when not from beside the package's module. */
export type WasmSource = URL | string | ArrayBuffer | ArrayBufferView | WebAssembly.Module;

/** The record of a calculation: every quantity, each a double rounded once. */
export interface CalcState {
    /** m³/s: the flow typed in m³/h, divided by 3600 */
    FlowRate: number;
    /** mm: the inner diameter as typed */
    Diameter: number;
    /** m */
    PipeLength: number;
    /** s²/m⁶: Correction × SpecificResistance */
    ResistanceFactor: number;
    /** s²/m⁶ */
    SpecificResistance: number;
    Correction: number;
    /** m/s */
    Velocity: number;
    /** m² */
    CrossSection: number;
    /** the 3.1415926 used for π */
    PiValue: number;
    /** m */
    HeadLoss: number;
}

/** The record of many rows: each quantity, one value a row. */
export type CalcStates = {[Name in keyof CalcState]: Float64Array};

/** A text as typed into the window (read with the calculator's decimal mark), or a number. */
export type Quantity = string | number;

export interface HeadLoss {
    /** The head loss exactly as the window shows it. */
    text: string;
    /** The head loss in m (the record's HeadLoss). */
    value: number;
    /** The record after the calculation. */
    state: CalcState;
}

export interface HeadLosses {
    /** Each row's head loss, NaN for a row that failed. */
    values: Float64Array;
    /** Each row's text as the window shows it, null for a row that failed. */
    texts: (string | null)[];
    /** Each failed row's message as the error box shows it, null for the others. */
    errors: (string | null)[];
    /** The record after each row, when asked for. */
    state?: CalcStates;
}

export interface Calculator {
    /** The decimal mark of its texts; a mark that cannot be one throws RangeError. */
    decimalMark: string;
    /** The record as it stands: zero before the first calculation. */
    readonly state: CalcState;
    /** One calculation; throws a HeadLossError. */
    headLoss(flow: Quantity, diameter: Quantity, length: Quantity): HeadLoss;
    /** Many rows in order through the record; a failed row fails alone. */
    headLosses(flows: ArrayLike<Quantity> | Iterable<Quantity>,
               diameters: ArrayLike<Quantity> | Iterable<Quantity>,
               lengths: ArrayLike<Quantity> | Iterable<Quantity>,
               options?: {state?: boolean}): HeadLosses;
    /** Frees its memory now rather than when it is collected. */
    dispose(): void;
}

export interface CalculatorOptions {
    /** The decimal mark of the texts read and written: "." unless given. */
    decimalMark?: string;
    wasm?: WasmSource;
}

/** A calculator with a record of its own. */
export function createCalculator(options?: CalculatorOptions): Promise<Calculator>;

/** A calculation that failed: message as the error box shows it. */
export class HeadLossError extends Error {
    /** The record as the run left it. */
    readonly state: CalcState;
}
/** A text that is not a number. */
export class ConvertError extends HeadLossError {}
export class InvalidOperation extends HeadLossError {}
export class ZeroDivide extends HeadLossError {}
export class Overflow extends HeadLossError {}

/** A file's bytes, as the batch tool reads them. */
export type FileInput = Blob | ReadableStream<Uint8Array> | ArrayBuffer | ArrayBufferView | string
    | AsyncIterable<Uint8Array | string> | Iterable<Uint8Array | string>;

/** The batch tool's options, by their names in headloss(1). */
export interface FileOptions {
    /** The decimal mark of the file's numbers and of the results: "." unless given. */
    decimalMark?: string;
    /** CSV (RFC 4180), as spreadsheets write it; otherwise tab-separated. */
    csv?: boolean;
    /** The CSV delimiter, when not the comma. */
    delimiter?: string;
    /** The first row names the columns. */
    header?: boolean;
    /** Each output row carries the row's own fields: the same table with the results beside. */
    keepInput?: boolean;
    /** Each output row carries the record's quantities. */
    state?: boolean;
    /** One JSON object a row. */
    json?: boolean;
    /** Where the results go as they come; without it they come back as a Blob. */
    output?: ((bytes: Uint8Array) => void | Promise<void>) | WritableStream<Uint8Array>;
    /** Told the bytes read so far after each piece. */
    onProgress?: (bytesRead: number) => void;
    signal?: AbortSignal;
    wasm?: WasmSource;
}

export interface FileOutcome {
    /** The rows computed. */
    rows: number;
    /** Of those, the rows that failed, each with its message in the output. */
    failedRows: number;
    /** What stopped the run before the end of the file (its reading, the output), or null. */
    error: unknown;
    /** The results, when no output was given. */
    results?: Blob;
}

/** A file of pipes through the batch tool, its output byte for byte the tool's. Options that
 * cannot be followed reject with a RangeError. */
export function computeFile(input: FileInput, options?: FileOptions): Promise<FileOutcome>;
