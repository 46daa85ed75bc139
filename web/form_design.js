// Lays Form1 out from the window's own design file (form1.ui), so that the
// page and the window cannot drift apart: each component becomes one
// element whose id is its name, at its designed place and size in CSS
// pixels, with its caption, its font's pixel height and its colour. What
// the window says to a screen reader the page says too: each field is named
// by its label and described by its unit, the bold caption on top is the
// heading, a row of underscores is decoration.

const ELEMENTS = {QLabel: "label", QLineEdit: "input", QPushButton: "button"};

function property(widget, name) {
    return widget.querySelector(`:scope > property[name="${name}"]`);
}

// The value of a property: the text of its one element (<string>,
// <cstring>, <number>, ...).
function text(widget, name) {
    return property(widget, name)?.firstElementChild?.textContent ?? null;
}

function number(widget, name) {
    const value = text(widget, name);
    return value === null ? null : Number(value);
}

function geometry(widget) {
    const rect = property(widget, "geometry").querySelector("rect");
    const field = (name) => Number(rect.querySelector(name).textContent);
    return {left: field("x"), top: field("y"), width: field("width"), height: field("height")};
}

// The colour of the text where the design gives one of its own, as
// [red, green, blue].
function textColour(widget) {
    const brush = property(widget, "palette")
        ?.querySelector('active > colorrole[role="WindowText"] color');
    if (!brush) return null;
    return ["red", "green", "blue"].map((name) => Number(brush.querySelector(name).textContent));
}

// The relative luminance of an sRGB colour [red, green, blue], as WCAG
// defines it, and the contrast ratio of two colours.
function luminance(rgb) {
    const [r, g, b] = rgb.map((channel) => {
        const c = channel / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(one, other) {
    const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

// The design's colour where it reads against the background; otherwise the
// nearest colour of the same hue that does: its channels scaled down
// together, one step at a time, until the contrast reaches the ratio.
function readable(rgb, background, ratio) {
    const top = Math.max(...rgb);
    for (let level = top; level > 0; --level) {
        const shade = rgb.map((channel) => Math.round(channel * level / top));
        if (contrast(shade, background) >= ratio) return shade;
    }
    return [0, 0, 0];
}

// [red, green, blue] of a colour written #rrggbb.
const rgbOf = (hex) => [1, 3, 5].map((at) => parseInt(hex.trim().slice(at, at + 2), 16));
const cssOf = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;

function place(element, {left, top, width, height}) {
    Object.assign(element.style, {
        left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`});
}

const bold = (widget) => property(widget, "font")?.querySelector("bold")?.textContent === "true";

function createComponent(widget) {
    const kind = widget.getAttribute("class");
    if (!(kind in ELEMENTS)) throw new Error(`the design holds a ${kind}, which the page cannot show`);
    const caption = text(widget, "text");
    const buddy = text(widget, "buddy");
    // A bold caption that labels no field heads the form.
    const heading = kind === "QLabel" && !buddy && bold(widget);
    const element = document.createElement(heading ? "h1" : ELEMENTS[kind]);
    element.id = widget.getAttribute("name");
    place(element, geometry(widget));
    const height = number(widget, "characterHeight");
    if (height !== null) element.style.fontSize = `${height}px`;
    if (bold(widget)) element.style.fontWeight = "bold";
    if (kind === "QLabel") {
        element.textContent = caption;
        if (buddy) element.htmlFor = buddy;
        // A caption without a letter or a digit is a line drawn in text.
        if (!/[\p{L}\p{N}]/u.test(caption)) element.setAttribute("aria-hidden", "true");
    } else if (kind === "QPushButton") {
        element.type = "button";
        element.textContent = caption;
    } else {
        element.type = "text";
        element.inputMode = "decimal";
        element.autocomplete = "off";
        element.spellcheck = false;
    }
    return element;
}

// Names each field by its buddy label, or by the design's accessible name
// where no label has it for a buddy; describes it by the label beside it
// that shows its accessible description (its unit).
function nameAndDescribe(widget, field, labels) {
    const span = (element) => {
        const top = parseFloat(element.style.top);
        return [top, top + parseFloat(element.style.height)];
    };
    const [top, bottom] = span(field);
    const named = labels.some((label) => label.htmlFor === field.id);
    const name = text(widget, "accessibleName");
    if (!named && name) field.setAttribute("aria-label", name);
    const description = text(widget, "accessibleDescription");
    const unit = labels.find((label) => !label.htmlFor &&
        label.textContent.trim() === description &&
        span(label)[0] < bottom && span(label)[1] > top);
    if (unit) field.setAttribute("aria-describedby", unit.id);
}

// Colours each caption that has a colour of its own, readably against the
// form: 4.5:1, or 7:1 where the user asks for more contrast.
function colourCaptions(container, coloured) {
    const moreContrast = matchMedia("(prefers-contrast: more)");
    const paint = () => {
        // The button face the form is drawn on, as the page's style names it.
        const background = rgbOf(getComputedStyle(container).getPropertyValue("--face"));
        const ratio = moreContrast.matches ? 7 : 4.5;
        for (const [element, colour] of coloured)
            element.style.color = cssOf(readable(colour, background, ratio));
    };
    moreContrast.addEventListener("change", paint);
    paint();
}

// The design file as an XML document. The browser reads it as a document
// straight from the response: under the page's Trusted Types no script
// hands markup to a parser.
function loadDesign(url) {
    return new Promise((resolve, reject) => {
        const request = new XMLHttpRequest();
        request.open("GET", url);
        request.responseType = "document";
        request.overrideMimeType("application/xml");
        request.onload = () => {
            const design = request.responseXML;
            if (request.status !== 200) reject(new Error(`${url}: ${request.status} ${request.statusText}`));
            else if (!design || design.querySelector("parsererror"))
                reject(new Error(`${url}: ${design?.querySelector("parsererror")?.textContent ?? "not XML"}`));
            else resolve(design);
        };
        request.onerror = () => reject(new Error(`${url} could not be loaded`));
        request.send();
    });
}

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

// Builds the form into the container and returns its components by name and
// the names in tab order.
export async function buildForm(container, url = new URL("form1.ui", import.meta.url).href) {
    const design = await loadDesign(url);

    const form = design.querySelector("ui > widget");
    document.title = text(form, "windowTitle");
    const {width, height} = geometry(form);
    Object.assign(container.style, {
        width: `${width}px`, height: `${height}px`,
        fontSize: `${number(form, "characterHeight")}px`});
    fitToWidth(container, width);

    const components = {};
    const coloured = [];
    const clientArea = form.querySelector('widget[name="ClientArea"]');
    const widgets = [...clientArea.querySelectorAll(":scope > widget")];
    for (const widget of widgets) {
        const element = createComponent(widget);
        components[element.id] = element;
        const colour = textColour(widget);
        if (colour) coloured.push([element, colour]);
    }
    // The document reads as the form does, row by row from the top, and the
    // controls, in that order, take the design's tab order: the browser's
    // own Tab then follows it, and goes on out of the form after the last.
    const tabOrder = [...design.querySelectorAll("tabstops > tabstop")]
        .map((stop) => components[stop.textContent]);
    const reading = Object.values(components).sort((one, other) =>
        parseFloat(one.style.top) - parseFloat(other.style.top) ||
        parseFloat(one.style.left) - parseFloat(other.style.left));
    let stop = 0;
    container.append(...reading.map((element) =>
        tabOrder.includes(element) ? tabOrder[stop++] : element));
    const labels = [...container.querySelectorAll("label")];
    for (const widget of widgets) {
        const element = components[widget.getAttribute("name")];
        if (element instanceof HTMLInputElement) nameAndDescribe(widget, element, labels);
    }
    colourCaptions(container, coloured);
    container.removeAttribute("aria-busy");
    return {components, tabOrder};
}
