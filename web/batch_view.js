// The file view: a CSV or tab-separated file of pipes, chosen or dropped,
// computed in a worker by the batch tool with its options, and offered back
// as the same table with the head loss and any error beside each row. One
// file is computed at a time, and a run can be cancelled.
import {showError} from "./error_box.js";
import {scriptURL} from "./script_urls.js";

const $ = (id) => document.getElementById(id);

// The batch tool's options for the choices made in the view.
function toolOptions() {
    const options = ["--decimal-mark", $("BatchDecimalMark").value];
    const delimiter = $("BatchDelimiter").value;
    if (delimiter !== "tab") options.push("--csv");
    if (delimiter === ";") options.push("--delimiter", ";");
    if ($("BatchHeader").checked) options.push("--header");
    if ($("BatchKeepInput").checked) options.push("--keep-input");
    return options;
}

function resultName(file) {
    const dot = file.name.lastIndexOf(".");
    const stem = dot > 0 ? file.name.slice(0, dot) : file.name || "pipes";
    const csv = $("BatchDelimiter").value !== "tab";
    return `${stem}-results.${csv ? "csv" : "tsv"}`;
}

// The results of the last run in the browser's private storage, if any.
const storage = () => navigator.storage?.getDirectory?.() ?? Promise.reject(new Error("none"));
let storedName = null;

async function forgetStored() {
    if (!storedName) return;
    const name = storedName;
    storedName = null;
    await storage().then((root) => root.removeEntry(name)).catch(() => {});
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
    window.addEventListener("hashchange", () => {
        if (showView()) {
            $("BatchHeading").focus();
        } else {
            formStart.focus();
            formStart.select?.();
        }
    });
    showView();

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
        forgetStored();
    };

    // Ends a run at once; the view says so.
    const stop = (why) => {
        if (!worker) return;
        worker.terminate();
        worker = null;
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
    $("BatchFile").addEventListener("change", (event) => choose(event.target.files[0] ?? null));

    // A file dropped anywhere on the file view is taken; a file dropped
    // anywhere else is refused, and the browser never leaves the page for it.
    const zone = $("DropZone");
    const onView = (event) => !view.hidden && view.contains(event.target);
    document.addEventListener("dragover", (event) => {
        event.preventDefault();
        event.dataTransfer.dropEffect = onView(event) ? "copy" : "none";
        zone.classList.toggle("over", onView(event));
    });
    document.addEventListener("dragleave", (event) => {
        if (!event.relatedTarget) zone.classList.remove("over");
    });
    document.addEventListener("drop", (event) => {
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
            status.textContent = "";
            showError(data.message.startsWith("The file") ? data.message :
                "The file could not be computed: " + data.message);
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
        const stored = `results-${crypto.randomUUID()}`;
        worker = new Worker(scriptURL("batch_worker.js"), {type: "module"});
        run.disabled = true;
        cancel.hidden = false;
        progress.hidden = false;
        progress.value = 0;
        status.textContent = `Computing ${file.name}…`;
        worker.onmessage = async ({data}) => {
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
            storedName = stored;
            const root = await storage();
            offer(await (await root.getFileHandle(stored)).getFile(), name);
        };
        worker.onerror = (event) => {
            event.preventDefault();
            stop("");
            showError("The file could not be computed: the page's worker could not start" +
                (event.message ? ` (${event.message})` : "") + ".");
        };
        worker.postMessage({file, options: toolOptions(), resultName: stored});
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
