// The calculator's edges: numbers as arguments, the decimal mark, its own
// record, many rows against one at a time, and where the module comes from.
import assert from "node:assert/strict";
import {readFile} from "node:fs/promises";
import {test} from "node:test";

import {bits, headLoss, packageFolder} from "./package.js";

const {createCalculator, ConvertError, ZeroDivide} = headLoss;

test("a number is read as its shortest round-trip text", async () => {
    const calculator = await createCalculator();
    for (const [number, text] of [[100, "100"], [0.1, "0.1"], [4874.8, "4874.8"], [1e21, "1e+21"],
                                  [5e-324, "5e-324"]]) {
        assert.deepEqual(calculator.headLoss(number, 100, 1000),
                         calculator.headLoss(text, "100", "1000"), String(number));
    }
    assert.throws(() => calculator.headLoss(NaN, 100, 1000),
                  {constructor: ConvertError, message: "'NaN' is not a valid floating point value."});
});

test("a comma calculator reads and writes the comma, numbers too", async () => {
    const calculator = await createCalculator({decimalMark: ","});
    assert.equal(calculator.decimalMark, ",");
    assert.equal(calculator.headLoss("100,5", "100", "1000").text, "284,693003472222");
    assert.equal(calculator.headLoss(100.5, 100, 1000).text, "284,693003472222");
    assert.throws(() => calculator.headLoss("100.5", "100", "1000"),
                  {name: "ConvertError", message: "'100.5' is not a valid floating point value."});
    calculator.decimalMark = ".";
    assert.equal(calculator.headLoss("100.5", "100", "1000").text, "284.693003472222");
});

test("a decimal mark that cannot be one is refused, and the old one kept", async () => {
    for (const mark of ["", "1", "ab", "+", "a", " "])
        await assert.rejects(createCalculator({decimalMark: mark}), RangeError, JSON.stringify(mark));
    await assert.rejects(createCalculator({decimalMark: 44}), TypeError);
    const calculator = await createCalculator();
    assert.throws(() => { calculator.decimalMark = "7"; }, RangeError);
    assert.equal(calculator.decimalMark, ".");
    assert.throws(() => calculator.headLoss(null, 1, 1), TypeError);
});

test("each calculator has its own record", async () => {
    const first = await createCalculator();
    const second = await createCalculator();
    assert.equal(bits(first.state.HeadLoss), bits(0));
    first.headLoss("100", "100", "1000");
    assert.equal(bits(second.state.FlowRate), bits(0));
    assert.throws(() => second.headLoss("5", "0", "1"), ZeroDivide);
    assert.equal(first.state.Diameter, 100);
    assert.equal(second.state.Diameter, 0);
});

test("a disposed calculator computes no more", async () => {
    const calculator = await createCalculator();
    calculator.dispose();
    assert.throws(() => calculator.headLoss("1", "1", "1"), /disposed/);
});

// Rows that pass, fail at every step, and carry the record from row to row.
const ROWS = [["100", "100", "1000"], ["abc", "100", "1"], ["36", "1,5", "1"], ["5", "0", "1"],
              ["0", "0", "1"], ["1e160", "100", "1"], ["一百", "100", "1000"], ["10", "100", "1000"],
              ["", "", ""], [" 100", "100 ", " 1000 "], ["1", "100", "1e-320"]];

test("many rows give what one at a time gives, in order through the record", async () => {
    const one = await createCalculator();
    const many = await createCalculator();
    const columns = [0, 1, 2].map((i) => ROWS.map((row) => row[i]));
    const result = many.headLosses(...columns, {state: true});
    assert.ok(result.values instanceof Float64Array);
    ROWS.forEach((row, i) => {
        let state;
        try {
            const {text, value, state: after} = one.headLoss(...row);
            assert.equal(result.texts[i], text);
            assert.equal(result.errors[i], null);
            assert.equal(bits(result.values[i]), bits(value));
            state = after;
        } catch (error) {
            assert.equal(result.texts[i], null);
            assert.equal(result.errors[i], error.message);
            assert.ok(Number.isNaN(result.values[i]));
            state = error.state;
        }
        for (const [name, value] of Object.entries(state))
            assert.equal(bits(result.state[name][i]), bits(value), `row ${i}: ${name}`);
    });
    assert.deepEqual(many.state, one.state);
});

test("many rows: numbers, typed arrays, none at all, and columns that differ", async () => {
    const calculator = await createCalculator();
    const result = calculator.headLosses(new Float64Array([100, 0.5]), [100, 100], ["1000", 1000]);
    assert.deepEqual(result.texts, ["281.867283950617", "0.0112847816641195"]);
    assert.equal(result.state, undefined);
    assert.deepEqual(calculator.headLosses([], [], []),
                     {values: new Float64Array(0), texts: [], errors: []});
    assert.throws(() => calculator.headLosses([1, 2], [1], [1, 2]), RangeError);
});

test("the module from where the caller says: bytes, a compiled module, a missing file",
     async () => {
    const bytes = await readFile(`${packageFolder}/pipe-head-loss-core.wasm`);
    for (const wasm of [bytes, await WebAssembly.compile(bytes)]) {
        const calculator = await createCalculator({wasm});
        assert.equal(calculator.headLoss("100", "100", "1000").text, "281.867283950617");
    }
    await assert.rejects(createCalculator({wasm: new URL(`file://${packageFolder}/none.wasm`)}),
                         {code: "ENOENT"});
});
