// The error box: the application title as its caption, the message as plain
// text, one OK button. It is modal; Enter, Space and Esc close it, and the
// dialog gives the focus back where it was.
const TITLE = "pipe-head-loss";

const box = document.getElementById("ErrorBox");
const caption = document.getElementById("ErrorCaption");
const message = document.getElementById("ErrorText");
const ok = document.getElementById("ErrorOk");

ok.addEventListener("click", () => box.close());

export function showError(text) {
    if (box.open) {
        message.textContent += "\n" + text;
        return;
    }
    caption.textContent = TITLE;
    message.textContent = text;
    box.showModal();
    ok.focus();
}
