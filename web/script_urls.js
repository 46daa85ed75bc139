// The page's own scripts, the only ones it starts workers from, and the
// version it belongs to. Its Content-Security-Policy requires Trusted Types,
// so a worker's URL is made here, from this list, and nowhere else. A
// version's files sit in a folder named by it (v/<version>/), beside which
// only the page, its manifest and its service worker stay at the page's
// own address.
export const PAGE_VERSION = new URL(".", import.meta.url).pathname.split("/").at(-2);

const OWN = new Map([
    ["service-worker.js", new URL("service-worker.js", document.baseURI).href],
    ["batch_worker.js", new URL("batch_worker.js", import.meta.url).href],
    ["calculator_worker.js", new URL("calculator_worker.js", import.meta.url).href],
]);

const policy = self.trustedTypes?.createPolicy("pipe-head-loss", {
    createScriptURL(url) {
        if ([...OWN.values()].includes(url)) return url;
        throw new TypeError(`${url} is not one of the page's scripts`);
    },
});

export function scriptURL(name) {
    const url = OWN.get(name);
    if (!url) throw new TypeError(`${name} is not one of the page's scripts`);
    return policy ? policy.createScriptURL(url) : url;
}
