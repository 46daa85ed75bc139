// The tarball as npm users install it: into an empty project, offline,
// with a cache of nothing, then imported by its name from Node.
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {test} from "node:test";

const TARBALL = process.env.PIPE_HEAD_LOSS_TARBALL;

test("installed from its tarball, it computes by its name", (t) => {
    const project = mkdtempSync(join(tmpdir(), "pipe-head-loss-"));
    t.after(() => rmSync(project, {recursive: true, force: true}));
    const npm = (...args) => execFileSync("npm", args, {
        cwd: project, encoding: "utf8",
        env: {...process.env, npm_config_cache: join(project, "cache"),
              npm_config_update_notifier: "false", npm_config_fund: "false",
              npm_config_audit: "false"}});
    npm("init", "-y");
    npm("install", "--offline", TARBALL);
    const script = "import {createCalculator} from 'pipe-head-loss';" +
        "console.log((await createCalculator()).headLoss('100', '100', '1000').text)";
    const printed = execFileSync(process.execPath, ["--input-type=module", "-e", script],
                                 {cwd: project, encoding: "utf8"});
    assert.equal(printed, "281.867283950617\n");
    const types = execFileSync(process.execPath, ["--input-type=module", "-e",
        "import {createRequire} from 'node:module';" +
        "console.log(createRequire(process.cwd() + '/').resolve('pipe-head-loss/package.json'))"],
        {cwd: project, encoding: "utf8"}).trim();
    const manifest = JSON.parse(execFileSync("cat", [types], {encoding: "utf8"}));
    assert.deepEqual(Object.keys(manifest.dependencies ?? {}), []);
    assert.equal(manifest.exports["."].types, "./pipe-head-loss.d.ts");
});
