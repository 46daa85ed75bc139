// Form1 in the browser: the window's design, its two buttons, the error box
// for every failure, and the file view. The keyboard is the browser's own:
// the form is laid out in the design's tab order, and a field entered by
// Tab has its text selected.
import {buildForm} from "./form_design.js";
import {calculate, reloadDecimalMark, startCalculator} from "./calculator.js";
import {showError} from "./error_box.js";
import {startBatchView} from "./batch_view.js";
import {scriptURL} from "./script_urls.js";

// Every error that escapes a handler ends in the error box, as in the window.
window.addEventListener("error", (event) => showError(String(event.error?.message ?? event.message)));
window.addEventListener("unhandledrejection", (event) =>
    showError(String(event.reason?.message ?? event.reason)));

let calculated = false;

function Button1Click({Edit1, Edit2, Edit3, Edit4}) {
    for (const field of [Edit1, Edit2, Edit3, Edit4]) field.value = "";
}

function Button2Click({Edit1, Edit2, Edit3, Edit4}) {
    const {text, failed} = calculate(Edit1.value, Edit2.value, Edit3.value);
    if (failed) {
        showError(text);
        return;
    }
    Edit4.value = text;
    // A long result reads from its first digit in the narrow field.
    Edit4.setSelectionRange(0, 0);
    Edit4.scrollLeft = 0;
    calculated = true;
}

// Leaving the page once something has been computed asks first.
window.addEventListener("beforeunload", (event) => {
    if (!calculated) return;
    event.preventDefault();
    event.returnValue = "";
});

// The page's own files stay in the browser for use offline. When a new
// version of them is ready, a line under the form says so, with a button
// that loads it; otherwise it comes at the next visit.
async function keepOffline() {
    const registration = await navigator.serviceWorker.register(scriptURL("service-worker.js"));
    const notice = document.getElementById("UpdateNotice");
    let asked = false;
    const offer = (waiting) => {
        notice.hidden = false;
        document.getElementById("UpdateNow").onclick = () => {
            asked = true;
            waiting.postMessage("use the new version");
        };
    };
    // A version being installed, found before this page asked or after.
    const watch = (installing) => installing?.addEventListener("statechange", () => {
        if (installing.state === "installed" && navigator.serviceWorker.controller)
            offer(installing);
    });
    if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
    watch(registration.installing);
    registration.addEventListener("updatefound", () => watch(registration.installing));
    navigator.serviceWorker.addEventListener("controllerchange", () => {
        if (asked) location.reload();
    });
}

if ("serviceWorker" in navigator) {
    keepOffline().catch((error) => console.warn("Working online only: " + error.message));
}

async function start() {
    const form = document.getElementById("Form1");
    const {components, tabOrder} = await buildForm(form);
    const decimalMark = await startCalculator();
    components.Button1.addEventListener("click", () => Button1Click(components));
    components.Button2.addEventListener("click", () => Button2Click(components));
    const batchView = startBatchView(decimalMark, tabOrder[0]);
    window.addEventListener("languagechange", () => batchView.followDecimalMark(reloadDecimalMark()));
    components.Edit1.focus();
}

start().catch((error) => showError("The calculator could not start: " + error.message));
