// The page's calculations, away from the page: the package's module is
// loaded and its calculator made here once, so that neither its loader nor
// its WebAssembly ever runs on the page's own thread. Each message is
// answered in turn: {mark} sets the calculator's decimal mark and answers
// it, {texts} answers {text, failed}, the head loss's text or the error
// box's message.
import {createCalculator, HeadLossError} from "./pipe-head-loss.js";

const loading = createCalculator({wasm: new URL("headloss-page.wasm", import.meta.url)});

function calculate(calculator, [flow, diameter, length]) {
    try {
        return {text: calculator.headLoss(flow, diameter, length).text, failed: false};
    } catch (error) {
        if (!(error instanceof HeadLossError)) throw error;
        return {text: error.message, failed: true};
    }
}

// Messages are answered in the order they came, once the calculator is up.
let queue = loading;
self.addEventListener("message", ({data}) => {
    queue = queue.then((calculator) => {
        try {
            if ("mark" in data) {
                calculator.decimalMark = data.mark;
                self.postMessage({mark: calculator.decimalMark});
            } else {
                self.postMessage(calculate(calculator, data.texts));
            }
        } catch (error) {
            self.postMessage({error: String(error?.message ?? error)});
        }
        return calculator;
    }, (error) => {
        self.postMessage({error: String(error?.message ?? error)});
        throw error;
    });
});
