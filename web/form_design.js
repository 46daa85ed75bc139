// Form1 comes laid out in the page, written at build time from the
// window's own design file (form_page.py): its elements, ids by component
// name, in the design's tab order, placed by form.css, its width in
// data-width. What needs a script is here: the form's components by name,
// and its fit to a narrow page.

// A page narrower than the form (a phone, or a window zoomed to 200 %)
// shows it whole, scaled down to the width left beside any scroll bar,
// rather than cut or scrolled sideways. The scale is set in the next frame,
// so that the scroll bar it may remove never makes the observer loop.
function fitToWidth(container, width) {
    let frame = 0;
    new ResizeObserver(([body]) => {
        const room = body.contentBoxSize[0].inlineSize;
        cancelAnimationFrame(frame);
        frame = requestAnimationFrame(() => {
            container.style.zoom = room < width ? String(room / width) : "";
        });
    }).observe(document.body);
}

// The form's components by name, and the first of its controls in tab
// order (the document holds them in that order).
export function wireForm(container) {
    const components = Object.fromEntries([...container.children].map((element) => [element.id, element]));
    fitToWidth(container, Number(container.dataset.width));
    const first = container.querySelector("input, button");
    return {components, first};
}
