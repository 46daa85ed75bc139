// The package against the batch tool under Node (HEADLOSS_TOOL) on a
// generated table of many thousand rows, in both decimal marks: the file
// call's bytes are the tool's, and many rows give the tool's texts,
// messages and every quantity of the record, bit for bit.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import {test} from "node:test";

import {bits, headLoss} from "./package.js";

const {computeFile, createCalculator} = headLoss;
const TOOL = process.env.HEADLOSS_TOOL.split(" ");
const ROWS = 20000;
const decoder = new TextDecoder();

// The tool's output; it ends with status 1, since rows fail.
function tool(table, ...options) {
    const run = spawnSync(TOOL[0], [...TOOL.slice(1), ...options], {input: table,
                          maxBuffer: 1 << 28});
    assert.equal(run.status, 1, String(run.stderr));
    return run.stdout;
}

// Flows, diameters and lengths across the tables' ranges, with texts that
// fail, overflows and divisions by zero among them.
function generated(mark) {
    const rows = [];
    let seed = 12345;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    const number = (scale) => (next() * scale).toPrecision(1 + Math.floor(next() * 17))
        .replace(".", mark);
    const odd = ["", "x", "1e400", "0", "-5", "1e-330", " 7 ", "一百", `1${mark}5${mark}5`];
    for (let i = 0; i < ROWS; ++i) {
        const field = (scale) => (next() < 0.03 ? odd[Math.floor(next() * odd.length)]
                                                : number(scale));
        rows.push([field(5000), field(1200), field(10000)]);
    }
    return rows;
}

for (const mark of [".", ","]) {
    const rows = generated(mark);
    const table = rows.map((row) => row.join("\t") + "\n").join("");

    test(`the file call writes the tool's bytes (decimal mark ${mark})`, async () => {
        for (const options of [[], ["--state"], ["--keep-input", "--state"], ["--json", "--state"]]) {
            const expected = tool(table, "--decimal-mark", mark, ...options);
            const outcome = await computeFile(table, {
                decimalMark: mark, state: options.includes("--state"),
                keepInput: options.includes("--keep-input"), json: options.includes("--json")});
            const got = new Uint8Array(await outcome.results.arrayBuffer());
            assert.equal(outcome.rows, ROWS);
            assert.ok(Buffer.compare(got, expected) === 0, `the tool's bytes with ${options}`);
        }
    });

    test(`many rows give the tool's texts and bits (decimal mark ${mark})`, async () => {
        const lines = decoder.decode(tool(table, "--decimal-mark", mark, "--state"))
            .split("\n").slice(0, -1);
        const calculator = await createCalculator({decimalMark: mark});
        const result = calculator.headLosses(...[0, 1, 2].map((i) => rows.map((row) => row[i])),
                                             {state: true});
        const names = Object.keys(result.state);
        let failed = 0;
        lines.forEach((line, i) => {
            const fields = line.split("\t");
            const error = fields[0] === "error";
            failed += error;
            assert.equal(error ? result.errors[i] : result.texts[i], error ? fields[1] : fields[0]);
            const quantities = fields.slice(error ? 2 : 1);
            names.forEach((name, field) =>
                assert.equal(bits(result.state[name][i]), bits(Number(quantities[field])),
                             `row ${i + 1}: ${name}`));
            assert.equal(bits(result.values[i]),
                         bits(error ? NaN : Number(quantities[names.indexOf("HeadLoss")])));
        });
        assert.equal(lines.length, ROWS);
        assert.ok(failed > 100 && failed < ROWS / 2, `${failed} failed rows`);
    });
}
