// The shared table of calculations through the package: each case's text
// or error with its message, and the record's quantities bit for bit, on
// one calculator after the reference run, as the window computes them.
import assert from "node:assert/strict";
import {test} from "node:test";

import {bits, calculationCases, headLoss} from "./package.js";

const {createCalculator, HeadLossError} = headLoss;
const cases = calculationCases();
const reference = cases.find((row) => row.name === "reference");

// The package's class for each of the calculation's own.
const CLASSES = {EConvertError: headLoss.ConvertError, EInvalidOp: headLoss.InvalidOperation,
                 EZeroDivide: headLoss.ZeroDivide, EOverflow: headLoss.Overflow};

// The order the calculation stores its quantities in: a failing step and
// every one after it keep the previous run's.
const STORE_ORDER = ["FlowRate", "Diameter", "PipeLength", "PiValue", "CrossSection", "Velocity",
                     "SpecificResistance", "Correction", "ResistanceFactor", "HeadLoss"];

function bitsOf(state) {
    return Object.fromEntries(Object.entries(state).map(([name, value]) => [name, bits(value)]));
}

for (const row of cases) {
    test(row.name, async () => {
        const calculator = await createCalculator();
        const before = calculator.headLoss(reference.flow, reference.diameter, reference.length);
        let state;
        if (row.error) {
            assert.throws(() => calculator.headLoss(row.flow, row.diameter, row.length), (error) => {
                assert.equal(error.constructor, CLASSES[row.error]);
                assert.ok(error instanceof HeadLossError && error instanceof Error);
                assert.equal(error.message, row.shown);
                state = error.state;
                return true;
            });
            const kept = STORE_ORDER.slice(STORE_ORDER.indexOf(row.failing));
            for (const name of kept)
                assert.equal(bits(state[name]), bits(before.state[name]), `${name} kept`);
        } else {
            const result = calculator.headLoss(row.flow, row.diameter, row.length);
            assert.equal(result.text, row.shown);
            assert.equal(bits(result.value), bits(result.state.HeadLoss));
            state = result.state;
        }
        assert.deepEqual(bitsOf(calculator.state), bitsOf(state), "calc.state is the record");
        for (const [name, value] of row.quantities)
            assert.equal(bits(state[name]), bits(value), name);
    });
}
