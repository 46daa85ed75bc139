// The file view: a CSV or tab-separated file of pipes, chosen or dropped,
// computed in a worker by the batch tool with its options, and offered back
// as the same table with the head loss and any error beside each row.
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

// formStart: the form's first control, which takes the focus when the
// form's view comes back.
export function startBatchView(decimalMark, formStart) {
    const view = $("BatchView");
    const markChoice = $("BatchDecimalMark");
    const run = $("BatchRun");
    const progress = $("BatchProgress");
    const status = $("BatchStatus");
    const download = $("BatchDownload");
    let file = null;
    let markChosen = false;

    const showView = () => {
        const batch = location.hash === "#batch";
        view.hidden = !batch;
        $("Form1").hidden = batch;
        $("Views").hidden = batch;
        return batch;
    };
    // A view that comes up takes the focus: the file view at its heading,
    // the form at its first field.
    window.addEventListener("hashchange", () => {
        if (showView()) $("BatchHeading").focus();
        else formStart.focus();
    });
    showView();

    markChoice.value = decimalMark;
    markChoice.addEventListener("change", () => { markChosen = true; });

    const choose = (chosen) => {
        file = chosen;
        run.disabled = !file;
        status.textContent = file ? `${file.name}: ${file.size} bytes` : "";
        download.hidden = true;
        // A .csv file from a spreadsheet where the comma is the decimal mark
        // separates its fields with semicolons.
        if (file && /\.csv$/i.test(file.name))
            $("BatchDelimiter").value = markChoice.value === "," ? ";" : ",";
        else if (file)
            $("BatchDelimiter").value = "tab";
    };
    $("BatchFile").addEventListener("change", (event) => choose(event.target.files[0] ?? null));
    const zone = $("DropZone");
    zone.addEventListener("dragover", (event) => {
        event.preventDefault();
        zone.classList.add("over");
    });
    zone.addEventListener("dragleave", () => zone.classList.remove("over"));
    zone.addEventListener("drop", (event) => {
        event.preventDefault();
        zone.classList.remove("over");
        choose(event.dataTransfer.files[0] ?? null);
    });

    run.addEventListener("click", () => {
        const started = performance.now();
        const worker = new Worker(scriptURL("batch_worker.js"), {type: "module"});
        run.disabled = true;
        progress.hidden = false;
        progress.value = 0;
        download.hidden = true;
        status.textContent = `Computing ${file.name}…`;
        const name = resultName(file);
        worker.onmessage = ({data}) => {
            if ("progress" in data) {
                progress.value = data.progress;
                return;
            }
            worker.terminate();
            run.disabled = false;
            progress.hidden = true;
            if (data.status > 1) {
                status.textContent = "";
                showError(data.message);
                return;
            }
            const seconds = ((performance.now() - started) / 1000).toFixed(1);
            status.textContent = (data.status === 0 ? "Every row computed" :
                "Done; some rows failed, each with its message in the error column") +
                ` (${seconds} s).`;
            if (download.href) URL.revokeObjectURL(download.href);
            download.href = URL.createObjectURL(data.results);
            download.download = name;
            download.textContent = `Download ${name}`;
            download.hidden = false;
        };
        worker.onerror = (event) => {
            worker.terminate();
            run.disabled = false;
            progress.hidden = true;
            showError("The file could not be computed: " + event.message);
        };
        worker.postMessage({file, options: toolOptions()});
    });

    return {
        followDecimalMark(mark) {
            if (!markChosen) markChoice.value = mark;
        },
    };
}
