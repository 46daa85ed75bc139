// Form1 in the browser: the window's design (in the page as it comes), its
// two buttons, the error box for every failure, and the file view. The
// keyboard is the browser's own: the form is laid out in the design's tab
// order, and a field entered by Tab has its text selected.
import {wireForm} from "./form_design.js";
import {calculate, reloadDecimalMark, startCalculator} from "./calculator.js";
import {showError} from "./error_box.js";
import {startBatchView} from "./batch_view.js";
import {PAGE_VERSION, scriptURL} from "./script_urls.js";

// Every error that escapes a handler ends in the error box, as in the window.
window.addEventListener("error", (event) => showError(String(event.error?.message ?? event.message)));
window.addEventListener("unhandledrejection", (event) =>
    showError(String(event.reason?.message ?? event.reason)));

let calculated = false;

function Button1Click({Edit1, Edit2, Edit3, Edit4}) {
    for (const field of [Edit1, Edit2, Edit3, Edit4]) field.value = "";
}

async function Button2Click({Edit1, Edit2, Edit3, Edit4}) {
    const {text, failed} = await calculate(Edit1.value, Edit2.value, Edit3.value);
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

// The page's own files stay in the browser for use offline. The line under
// the form says when a new version of them is ready, with a button that
// loads it (otherwise it comes at the next visit), and says so when a
// version could not be kept.
async function keepOffline() {
    const {serviceWorker} = navigator;
    const registration = await serviceWorker.register(scriptURL("service-worker.js"));
    const notice = document.getElementById("UpdateText");
    const useNow = document.getElementById("UpdateNow");
    const say = (text, offer) => {
        notice.textContent = text;
        useNow.hidden = !offer;
    };
    const ready = () => say("A new version of this page is ready.", true);
    let asked = false;
    // Another tab may have taken the new version already: then this one
    // only needs loading anew.
    useNow.addEventListener("click", () => {
        asked = true;
        if (registration.waiting) registration.waiting.postMessage("use the new version");
        else location.reload();
    });
    const watch = (installing) => installing?.addEventListener("statechange", () => {
        if (installing.state === "installed" && serviceWorker.controller) ready();
    });
    if (registration.waiting && serviceWorker.controller) ready();
    watch(registration.installing);
    registration.addEventListener("updatefound", () => watch(registration.installing));
    let controlled = serviceWorker.controller !== null;
    serviceWorker.addEventListener("controllerchange", () => {
        if (asked) location.reload();
        else if (controlled) ready();
        controlled = true;
    });
    serviceWorker.addEventListener("message", ({data}) => {
        if (data?.type !== "version not kept") return;
        say(data.first ? `This page could not be kept for use offline: ${data.reason}.`
                       : `The new version of this page could not be installed: ${data.reason}.`,
            false);
    });
    serviceWorker.startMessages();
    // The service worker keeps this page's version while the page is open.
    const announce = async () =>
        (await serviceWorker.ready).active?.postMessage({runs: PAGE_VERSION});
    window.addEventListener("pageshow", (event) => { if (event.persisted) announce(); });
    await announce();
    // A returning visit asks the server for a new version at once (the
    // browser on its own may wait); offline, it has the one it runs.
    if (serviceWorker.controller) registration.update().catch(() => {});
}

if ("serviceWorker" in navigator) {
    const register = () => keepOffline().catch((error) =>
        console.warn("Working online only: " + error.message));
    // After the page has loaded, so that it never competes with it.
    if (document.readyState === "complete") register();
    else window.addEventListener("load", register, {once: true});
}

// The form is there from the first paint; the keyboard goes into it once
// the calculator is ready, which it says.
async function start() {
    const {components, first} = wireForm(document.getElementById("Form1"));
    const decimalMark = await startCalculator();
    components.Button1.addEventListener("click", () => Button1Click(components));
    components.Button2.addEventListener("click", () => Button2Click(components));
    const batchView = startBatchView(decimalMark, first);
    window.addEventListener("languagechange", async () =>
        batchView.followDecimalMark(await reloadDecimalMark()));
    components.Edit1.focus();
    document.documentElement.dataset.version = PAGE_VERSION;
}

start().catch((error) => showError("The calculator could not start: " + error.message));
