// The desktop program run headless beside the browser test: the same menu drawn natively, and
// the native length of a colouring frame on this machine, in the same run as the browser's.
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// Runs `tilepaint --headless` with the script fed line by line on standard input: send(lines)
// writes a part of the script and waits until the dump it ends with is written.
class NativeGame {
    constructor(executable, assets, screen, args) {
        this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tilepaint-native-'));
        this.dumps = 0;
        this.exited = new Promise((resolve) => {
            this.process = spawn(
                executable,
                [
                    '--headless', '--screen', `${screen.width}x${screen.height}`, '--assets',
                    assets, '--data-dir', path.join(this.folder, 'data'), ...args, '--script', '-'
                ],
                {stdio: ['pipe', 'ignore', 'pipe']});
            let errors = '';
            this.process.stderr.on('data', (chunk) => {
                errors += chunk;
            });
            this.process.on('error', (error) => resolve({code: -1, errors: String(error)}));
            this.process.on('exit', (code) => resolve({code, errors}));
        });
    }

    // Carries out the lines, then dumps; resolves to the dump once written.
    async send(lines) {
        const dump = path.join(this.folder, `dump-${++this.dumps}.json`);
        this.process.stdin.write(lines.concat([`dump ${dump}`]).join('\n') + '\n');
        for (;;) {
            if (fs.existsSync(dump)) {
                try {
                    return JSON.parse(fs.readFileSync(dump, 'utf8'));
                } catch {
                    // Still being written.
                }
            }
            const ended = await Promise.race([this.exited, new Promise((r) => setTimeout(r, 10))]);
            if (ended && ended.code !== undefined) {
                throw new Error(`the native game ended (${ended.code}): ${ended.errors}`);
            }
        }
    }

    screenshot(name) { return path.join(this.folder, name); }

    async close() {
        this.process.stdin.end();
        await this.exited;
        fs.rmSync(this.folder, {recursive: true, force: true});
    }
}

module.exports = {NativeGame};
