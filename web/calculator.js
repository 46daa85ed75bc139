// The calculation in WebAssembly: the same code as the desktop programs',
// computing in the same 80-bit extended format through MPFR, in one worker
// started once (calculator_worker.js), so that the page's own thread never
// loads or runs the module.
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

// Reads the browser's language again; returns its decimal mark.
export async function reloadDecimalMark() {
    return (await ask({start: navigator.language})).mark;
}

// {text, failed}: the head loss's text, or the message the error box shows.
export function calculate(flow, diameter, length) {
    return ask({texts: [flow, diameter, length]});
}
