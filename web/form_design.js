// Lays Form1 out from the window's own design file (form1.ui), so that the
// page and the window cannot drift apart: each component becomes one
// element whose id is its name, at its designed place and size in CSS
// pixels, with its caption, its font's pixel height and its colour.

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

// The colour of the text where the design gives one of its own.
function textColour(widget) {
    const brush = property(widget, "palette")
        ?.querySelector('active > colorrole[role="WindowText"] color');
    if (!brush) return null;
    const channel = (name) => brush.querySelector(name).textContent;
    return `rgb(${channel("red")}, ${channel("green")}, ${channel("blue")})`;
}

function place(element, {left, top, width, height}) {
    Object.assign(element.style, {
        left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`});
}

function createComponent(widget) {
    const kind = widget.getAttribute("class");
    if (!(kind in ELEMENTS)) throw new Error(`the design holds a ${kind}, which the page cannot show`);
    const element = document.createElement(ELEMENTS[kind]);
    element.id = widget.getAttribute("name");
    place(element, geometry(widget));
    const height = number(widget, "characterHeight");
    if (height !== null) element.style.fontSize = `${height}px`;
    if (property(widget, "font")?.querySelector("bold")?.textContent === "true")
        element.style.fontWeight = "bold";
    const colour = textColour(widget);
    if (colour) element.style.color = colour;
    const caption = text(widget, "text");
    if (kind === "QLabel") {
        element.textContent = caption;
        const buddy = text(widget, "buddy");
        if (buddy) element.htmlFor = buddy;
    } else if (kind === "QPushButton") {
        element.type = "button";
        element.textContent = caption;
    } else {
        element.type = "text";
        element.autocomplete = "off";
        element.spellcheck = false;
        const name = text(widget, "accessibleName");
        if (name) element.setAttribute("aria-label", name);
        const description = text(widget, "accessibleDescription");
        if (description) element.setAttribute("aria-description", description);
    }
    return element;
}

// Builds the form into the container and returns its components by name and
// the names in tab order.
export async function buildForm(container, url = "form1.ui") {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const design = new DOMParser().parseFromString(await response.text(), "application/xml");
    const failure = design.querySelector("parsererror");
    if (failure) throw new Error(`${url}: ${failure.textContent}`);

    const form = design.querySelector("ui > widget");
    document.title = text(form, "windowTitle");
    const {width, height} = geometry(form);
    Object.assign(container.style, {
        width: `${width}px`, height: `${height}px`,
        fontSize: `${number(form, "characterHeight")}px`});

    const components = {};
    const clientArea = form.querySelector('widget[name="ClientArea"]');
    for (const widget of clientArea.querySelectorAll(":scope > widget")) {
        const element = createComponent(widget);
        components[element.id] = element;
        container.append(element);
    }
    const tabOrder = [...design.querySelectorAll("tabstops > tabstop")]
        .map((stop) => components[stop.textContent]);
    container.removeAttribute("aria-busy");
    return {components, tabOrder};
}
