// The npm package under Node: one headLoss call on the rows of
// calculation_loop.cpp (nanoseconds per call, median of five runs of about
// a second each), and a million realistic rows (bench/batch.sh's) through
// headLosses, through computeFile and through the batch tool under Node,
// in rows per second of wall time (medians of three).
// Usage: node bench/package.js PACKAGE_FOLDER HEADLOSS_JS
import {execFileSync} from "node:child_process";
import {mkdtempSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {pathToFileURL} from "node:url";

const [folder, tool] = process.argv.slice(2);
const {computeFile, createCalculator} =
    await import(pathToFileURL(join(folder, "pipe-head-loss.js")).href);

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (started) => Number(process.hrtime.bigint() - started) / 1e9;

const ROWS = [["100", "100", "1000"], ["0.5", "100", "1000"], ["12.5", "250", "3000"],
              ["3600", "600", "50"]];
const calculator = await createCalculator();
function callNanoseconds() {
    let rounds = 1000;
    for (;;) {
        const started = process.hrtime.bigint();
        for (let round = 0; round < rounds; ++round)
            for (const row of ROWS) calculator.headLoss(...row);
        const taken = seconds(started);
        if (taken >= 1) return taken * 1e9 / (rounds * ROWS.length);
        rounds *= 2;
    }
}
const calls = [];
for (let run = 0; run < 5; ++run) calls.push(callNanoseconds());
console.log(`one headLoss call: ${median(calls).toFixed(0)} ns`);

const count = 1000000;
const diameters = [25, 32, 40, 50, 65, 80, 100, 125, 150, 200, 250, 300, 350, 400, 500, 600, 700,
                   800, 1000, 1200];
const columns = [[], [], []];
for (let i = 0; i < count; ++i) {
    columns[0].push(((i * 7919 % 200000) / 100 + 0.01).toFixed(2));
    columns[1].push(String(diameters[i % 20]));
    columns[2].push(((i * 104729 % 49990) / 10 + 1).toFixed(1));
}
const table = columns[0].map((flow, i) => `${flow}\t${columns[1][i]}\t${columns[2][i]}\n`).join("");
const work = mkdtempSync(join(tmpdir(), "pipe-head-loss-bench-"));
const file = join(work, "rows.tsv");
writeFileSync(file, table);

async function rowsPerSecond(run) {
    const rates = [];
    for (let time = 0; time < 3; ++time) {
        const started = process.hrtime.bigint();
        await run();
        rates.push(count / seconds(started));
    }
    return (median(rates) / 1e6).toFixed(2) + " M rows/s";
}
console.log(`headLosses: ${await rowsPerSecond(() => calculator.headLosses(...columns))}`);
console.log(`computeFile: ${await rowsPerSecond(() => computeFile(table))}`);
console.log(`the batch tool under Node: ${await rowsPerSecond(() =>
    execFileSync(process.execPath, [tool, file], {maxBuffer: 1 << 30}))}`);
rmSync(work, {recursive: true});
