// The page's own scripts, the only ones it starts workers from. Its
// Content-Security-Policy requires Trusted Types, so a worker's URL is made
// here, from this list, and nowhere else.
const OWN = new Set(["service-worker.js", "batch_worker.js"]);

const policy = self.trustedTypes?.createPolicy("pipe-head-loss", {
    createScriptURL(url) {
        if (OWN.has(url)) return url;
        throw new TypeError(`${url} is not one of the page's scripts`);
    },
});

export const scriptURL = (url) => (policy ? policy.createScriptURL(url) : url);
