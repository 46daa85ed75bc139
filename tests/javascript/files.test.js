// Files through the batch tool's run: the same bytes however the file comes
// in pieces, from whatever it is read, the outcome as values, and the
// options that cannot be followed.
import assert from "node:assert/strict";
import {test} from "node:test";

import {headLoss} from "./package.js";

const {computeFile} = headLoss;
const decoder = new TextDecoder("utf-8", {ignoreBOM: true});

// A spreadsheet's CSV: a byte-order mark, a header, quoted fields with the
// delimiter, line ends and quotes in them, CR LF, a bad row and no final
// line end.
const CSV = '\uFEFFflow;"dia;meter";length\r\n100;100;1000\r\n"1,5";"1""00";1\r\n' +
            '"36";"100";"1\r\n000"\r\n\r\nx;1;1\r\n12,5;250;3000';
const OPTIONS = {decimalMark: ",", csv: true, delimiter: ";", header: true, keepInput: true,
                 state: true};

async function bytesOf(input, options) {
    const outcome = await computeFile(input, options);
    assert.equal(outcome.error, null);
    return {...outcome, text: decoder.decode(await outcome.results.arrayBuffer())};
}

test("a spreadsheet's file keeps its byte-order mark and its own format", async () => {
    const {text, rows, failedRows} = await bytesOf(CSV, OPTIONS);
    assert.ok(text.startsWith("\uFEFFflow;\"dia;meter\";length;head_loss;error;FlowRate;"));
    assert.equal(rows, 5);
    assert.equal(failedRows, 3);
});

test("the same bytes whatever the pieces the file comes in", async () => {
    const whole = (await bytesOf(CSV, OPTIONS)).text;
    const bytes = new TextEncoder().encode(CSV);
    for (const size of [1, 2, 3, 5, 7, 64]) {
        const pieces = [];
        for (let at = 0; at < bytes.length; at += size) pieces.push(bytes.slice(at, at + size));
        assert.equal((await bytesOf(pieces, OPTIONS)).text, whole, `pieces of ${size}`);
    }
});

test("a Blob, a stream, bytes, an async iterable, a text: the same", async () => {
    const bytes = new TextEncoder().encode(CSV);
    const whole = (await bytesOf(CSV, OPTIONS)).text;
    async function* iterable() { yield bytes.subarray(0, 10); yield bytes.subarray(10); }
    for (const input of [new Blob([bytes]), new Blob([bytes]).stream(), bytes, bytes.buffer,
                         iterable()])
        assert.equal((await bytesOf(input, OPTIONS)).text, whole, String(input));
    await assert.rejects(computeFile(42), TypeError);
});

test("the results to a function or a WritableStream, as they come", async () => {
    const table = new Array(20000).fill("100\t100\t1000\n");
    const expected = "281.867283950617\n".repeat(20000);
    const pieces = [];
    const outcome = await computeFile(table, {output: (bytes) => { pieces.push(bytes); }});
    assert.equal(outcome.results, undefined);
    assert.ok(pieces.length > 1, "more than one piece");
    assert.equal(pieces.map((piece) => decoder.decode(piece)).join(""), expected);
    let written = "";
    let closed = false;
    const stream = new WritableStream({write(bytes) { written += decoder.decode(bytes); },
                                       close() { closed = true; }});
    assert.equal((await computeFile(table, {output: stream})).rows, 20000);
    assert.equal(written, expected);
    assert.equal(closed, true);
});

test("a file that fails to be read: the rows so far and the error that stopped it", async () => {
    const failure = new Error("the disk went away");
    const stream = new ReadableStream({
        pull(controller) {
            if (this.sent) return controller.error(failure);
            this.sent = true;
            controller.enqueue(new TextEncoder().encode("100\t100\t1000\n36\t100"));
        },
    });
    const outcome = await computeFile(stream);
    assert.equal(outcome.error, failure);
    assert.equal(outcome.rows, 1);
    assert.equal(decoder.decode(await outcome.results.arrayBuffer()), "281.867283950617\n");
});

test("a run cancelled by its signal stops with the signal's reason", async () => {
    const controller = new AbortController();
    controller.abort();
    const outcome = await computeFile("1\t1\t1\n", {signal: controller.signal});
    assert.equal(outcome.error.name, "AbortError");
    assert.equal(outcome.rows, 0);
});

test("options that cannot be followed are refused before any row", async () => {
    for (const options of [{delimiter: ";"}, {csv: true, decimalMark: ","},
                           {csv: true, delimiter: ",", decimalMark: ","}, {decimalMark: "1"},
                           {csv: true, delimiter: '"'}])
        await assert.rejects(computeFile("1\t1\t1\n", options), RangeError, JSON.stringify(options));
});

test("an empty file, and one of empty lines, has no rows", async () => {
    for (const input of ["", "\n\r\n\n"]) {
        const {text, rows} = await bytesOf(input, {header: true, keepInput: true});
        assert.equal(text, "");
        assert.equal(rows, 0);
    }
});
