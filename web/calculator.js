// The calculation in WebAssembly: the same code as the desktop programs',
// computing in the same 80-bit extended format through MPFR, from the
// package pipe-head-loss in one worker started once (calculator_worker.js),
// so that the page's own thread never loads or runs the module.
import {scriptURL} from "./script_urls.js";

let worker = null;
// Why the worker could not start, once it could not.
let failure = null;
// The callers of the questions not answered yet, in the order they asked.
const waiting = [];

function ask(question) {
    return new Promise((resolve, reject) => {
        if (failure) throw failure;
        waiting.push({resolve, reject});
        worker.postMessage(question);
    });
}

// The decimal separator of the browser's language, as Intl formats numbers
// in it: the full stop for a language Intl does not know, or a separator
// that is not one ASCII character.
function decimalMarkOfLanguage() {
    try {
        const mark = new Intl.NumberFormat(navigator.language).formatToParts(1.5)
            .find((part) => part.type === "decimal")?.value;
        return mark?.length === 1 && mark.charCodeAt(0) < 128 ? mark : ".";
    } catch (error) {
        return ".";
    }
}

// Starts the worker; returns the decimal mark of the browser's language.
export async function startCalculator() {
    worker = new Worker(scriptURL("calculator_worker.js"), {type: "module"});
    worker.addEventListener("message", ({data}) => {
        const {resolve, reject} = waiting.shift();
        if ("error" in data) reject(new Error(data.error));
        else resolve(data);
    });
    // A worker that cannot load fails every question, then and later.
    worker.addEventListener("error", (event) => {
        event.preventDefault();
        failure = new Error(event.message || "the calculator's worker could not start");
        for (const {reject} of waiting.splice(0)) reject(failure);
    });
    return reloadDecimalMark();
}

// Reads the browser's language again; returns its decimal mark, which the
// calculator then reads and writes.
export async function reloadDecimalMark() {
    return (await ask({mark: decimalMarkOfLanguage()})).mark;
}

// {text, failed}: the head loss's text, or the message the error box shows.
export function calculate(flow, diameter, length) {
    return ask({texts: [flow, diameter, length]});
}
