// The file view: a CSV or tab-separated file of pipes, chosen or dropped,
// computed in a worker by the batch tool with its options, and offered back
// as the same table with the head loss and any error beside each row. One
// file is computed at a time, and a run can be cancelled.
import {showError} from "./error_box.js";
import {scriptURL} from "./script_urls.js";

const $ = (id) => document.getElementById(id);

// The batch tool's options for the choices made in the view.
function toolOptions() {
    const delimiter = $("BatchDelimiter").value;
    return {
        decimalMark: $("BatchDecimalMark").value,
        csv: delimiter !== "tab",
        delimiter: delimiter === ";" ? ";" : "",
        header: $("BatchHeader").checked,
        keepInput: $("BatchKeepInput").checked,
    };
}

function resultName(file) {
    const dot = file.name.lastIndexOf(".");
    const stem = dot > 0 ? file.name.slice(0, dot) : file.name || "pipes";
    const csv = $("BatchDelimiter").value !== "tab";
    return `${stem}-results.${csv ? "csv" : "tsv"}`;
}

// The results of a run go to the browser's private storage under a name of
// their own, held by a Web Lock for as long as this page may offer them:
// results no open page holds are left over (a page closed during a run)
// and go when the view starts.
const storage = () => navigator.storage?.getDirectory?.() ?? Promise.reject(new Error("none"));
const RESULTS = "results-";
const newResultName = () => RESULTS + [...crypto.getRandomValues(new Uint8Array(16))]
    .map((byte) => byte.toString(16).padStart(2, "0")).join("");
let heldResults = null;

function holdResults(name) {
    const held = {name, dropped: false, release: () => {}};
    heldResults = held;
    navigator.locks?.request(name, () => (held.dropped ? undefined :
        new Promise((resolve) => { held.release = resolve; })));
}

// A worker just ended may still hold the file open for a moment.
async function remove(name) {
    const root = await storage().catch(() => null);
    for (let attempt = 0; root && attempt < 50; ++attempt) {
        try {
            await root.removeEntry(name);
            return;
        } catch (error) {
            if (error.name === "NotFoundError") return;
            await new Promise((wait) => setTimeout(wait, 100));
        }
    }
}

async function dropResults() {
    if (!heldResults) return;
    const held = heldResults;
    heldResults = null;
    held.dropped = true;
    await remove(held.name);
    held.release();
}

// Without Web Locks no page can tell another tab's results from leftovers:
// then nothing is swept.
async function sweepLeftovers() {
    const root = await storage().catch(() => null);
    if (!root || !navigator.locks) return;
    const {held = [], pending = []} = await navigator.locks.query();
    const inUse = new Set([...held, ...pending].map((lock) => lock.name));
    const names = [];
    for await (const name of root.keys()) names.push(name);
    for (const name of names) {
        if (name.startsWith(RESULTS) && !inUse.has(name)) await remove(name);
    }
}

// formStart: the form's first control, which takes the focus when the
// form's view comes back.
export function startBatchView(decimalMark, formStart) {
    const view = $("BatchView");
    const markChoice = $("BatchDecimalMark");
    const run = $("BatchRun");
    const cancel = $("BatchCancel");
    const progress = $("BatchProgress");
    const status = $("BatchStatus");
    const download = $("BatchDownload");
    let file = null;
    let markChosen = false;
    let worker = null;
    let notDownloaded = false;

    const showView = () => {
        const batch = location.hash === "#batch";
        view.hidden = !batch;
        $("Form1").hidden = batch;
        $("Views").hidden = batch;
        return batch;
    };
    // A view that comes up takes the focus: the file view at its heading,
    // the form at its first field, its text selected as Tab selects it.
    // The view keeps nothing it does not show: leaving it ends a run and
    // drops its results.
    window.addEventListener("hashchange", () => {
        if (showView()) {
            $("BatchHeading").focus();
        } else {
            stop("The file being computed was cancelled when the view was left.");
            clearResults();
            formStart.focus();
            formStart.select?.();
        }
    });
    showView();
    sweepLeftovers();

    // The delimiter is never the decimal mark: a comma for both turns the
    // delimiter into a semicolon, as spreadsheets where the comma is the
    // decimal mark write their CSV files.
    const delimiterChoice = $("BatchDelimiter");
    const keepApart = () => {
        if (delimiterChoice.value === markChoice.value) delimiterChoice.value = ";";
    };
    markChoice.value = decimalMark;
    markChoice.addEventListener("change", () => {
        markChosen = true;
        keepApart();
    });
    delimiterChoice.addEventListener("change", () => {
        if (delimiterChoice.value === markChoice.value)
            markChoice.value = markChoice.value === "," ? "." : ",";
    });

    const clearResults = () => {
        if (download.href) URL.revokeObjectURL(download.href);
        download.removeAttribute("href");
        download.hidden = true;
        notDownloaded = false;
        dropResults();
    };

    // Ends a run at once, and drops what it wrote; the view says so.
    const stop = (why) => {
        if (!worker) return;
        worker.terminate();
        worker = null;
        dropResults();
        progress.hidden = true;
        cancel.hidden = true;
        run.disabled = !file;
        status.textContent = why;
    };
    cancel.addEventListener("click", () => {
        stop("Cancelled: the file was not computed to the end, and nothing was kept.");
        run.focus();
    });

    const choose = (chosen) => {
        const running = worker !== null;
        stop("");
        file = chosen;
        run.disabled = !file;
        status.textContent = (running ? "The file being computed was cancelled. " : "") +
            (file ? `${file.name}: ${file.size} bytes` : "");
        clearResults();
        // A .csv file from a spreadsheet where the comma is the decimal mark
        // separates its fields with semicolons.
        if (file && /\.csv$/i.test(file.name))
            $("BatchDelimiter").value = markChoice.value === "," ? ";" : ",";
        else if (file)
            $("BatchDelimiter").value = "tab";
    };
    // The same file chosen again is read again: the choice is cleared as
    // the browser's file chooser opens, so that choosing it is a change.
    const chooser = $("BatchFile");
    chooser.addEventListener("click", () => { chooser.value = ""; });
    chooser.addEventListener("change", () => choose(chooser.files[0] ?? null));

    // A file dropped anywhere on the file view is taken; a file dropped
    // anywhere else is refused, and the browser never leaves the page for it.
    const zone = $("DropZone");
    // Only drags that carry files: text or links dragged within the page
    // behave as the browser makes them.
    const onView = (event) => !view.hidden && view.contains(event.target);
    const carriesFiles = (event) => event.dataTransfer?.types.includes("Files");
    document.addEventListener("dragover", (event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = onView(event) ? "copy" : "none";
        zone.classList.toggle("over", onView(event));
    });
    document.addEventListener("dragleave", (event) => {
        if (!event.relatedTarget) zone.classList.remove("over");
    });
    document.addEventListener("drop", (event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        zone.classList.remove("over");
        if (onView(event) && event.dataTransfer.files.length)
            choose(event.dataTransfer.files[0]);
    });

    const finished = (data, name, started) => {
        worker.terminate();
        worker = null;
        run.disabled = false;
        cancel.hidden = true;
        progress.hidden = true;
        if (data.status > 1) {
            dropResults();
            status.textContent = "";
            showError(data.message);
            return false;
        }
        const seconds = ((performance.now() - started) / 1000).toFixed(1);
        status.textContent = (data.status === 0 ? "Every row computed" :
            "Done; some rows failed, each with its message in the error column") +
            ` (${seconds} s).` + (data.stored ? "" :
            " This browser has no private file storage for pages, so the results are" +
            " held in memory: very large files need a browser that has it.");
        return true;
    };

    const offer = (blob, name) => {
        download.href = URL.createObjectURL(blob);
        download.download = name;
        download.textContent = `Download ${name}`;
        download.hidden = false;
        notDownloaded = true;
    };
    download.addEventListener("click", () => { notDownloaded = false; });

    run.addEventListener("click", () => {
        if (worker || !file) return;
        const started = performance.now();
        clearResults();
        const name = resultName(file);
        const resultsName = newResultName();
        holdResults(resultsName);
        worker = new Worker(scriptURL("batch_worker.js"), {type: "module"});
        let heard = false;
        run.disabled = true;
        cancel.hidden = false;
        progress.hidden = false;
        progress.value = 0;
        status.textContent = `Computing ${file.name}…`;
        worker.onmessage = async ({data}) => {
            heard = true;
            if ("progress" in data) {
                progress.value = data.progress;
                return;
            }
            if (data.version) view.dataset.workerVersion = data.version;
            if (!finished(data, name, started)) return;
            if (data.results) {
                offer(data.results, name);
                return;
            }
            const root = await storage();
            offer(await (await root.getFileHandle(resultsName)).getFile(), name);
        };
        worker.onerror = (event) => {
            event.preventDefault();
            stop("");
            showError(`The file could not be computed: the page's worker ${
                heard ? "stopped" : "could not start"}${
                event.message ? ` (${event.message})` : ""}.`);
        };
        worker.postMessage({file, options: toolOptions(), resultName: resultsName});
    });

    // Leaving asks first while a file is being computed, or while its
    // results have not been downloaded.
    window.addEventListener("beforeunload", (event) => {
        if (!worker && !notDownloaded) return;
        event.preventDefault();
        event.returnValue = "";
    });

    return {
        followDecimalMark(mark) {
            if (!markChosen) markChoice.value = mark;
            keepApart();
        },
    };
}
