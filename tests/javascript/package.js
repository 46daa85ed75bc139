// The package as its tests import it: the folder the build gathered
// (PIPE_HEAD_LOSS_PACKAGE), and the helpers they share.
import {readFileSync} from "node:fs";
import {pathToFileURL} from "node:url";

export const packageFolder = process.env.PIPE_HEAD_LOSS_PACKAGE;
if (!packageFolder) throw new Error("PIPE_HEAD_LOSS_PACKAGE names no folder");
export const headLoss = await import(pathToFileURL(`${packageFolder}/pipe-head-loss.js`).href);

// The bits of a double as hex, so that results compare exactly.
export function bits(value) {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, value);
    return view.getBigUint64(0).toString(16).padStart(16, "0");
}

// The cases of tests/common/calculations.tsv: name, the three texts, the
// text shown, the error's class or null, the failing field or null, and
// the quantities by name.
export function calculationCases() {
    const table = new URL("../common/calculations.tsv", import.meta.url);
    return readFileSync(table, "utf8").split("\n")
        .filter((line) => line.trim() && !line.startsWith("#"))
        .map((line) => {
            const [name, flow, diameter, length, shown, error, failing, quantities] =
                line.split("\t");
            const fields = quantities === "-" ? [] : quantities.split(" ").map((pair) => {
                const [field, value] = pair.split("=");
                return [field, Number(value)];
            });
            return {name, flow, diameter, length, shown, error: error === "-" ? null : error,
                    failing: failing === "-" ? null : failing, quantities: fields};
        });
}
