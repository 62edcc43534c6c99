// A static file server on 127.0.0.1 for the browser test: the build's web folder with the MIME
// types a browser needs (application/wasm above all), counting the bytes it sends, and able to
// leave files out, as a host that lost them would.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

// Serves `folder`; `missing(name)` true answers 404 for a file that is there. Resolves to
// {url, bytesSent(), resetBytes(), close()} once listening on a free port.
function serve(folder, {missing = () => false} = {}) {
    let bytes = 0;
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
        if (!file.startsWith(folder) || missing(path.basename(file)) || !fs.existsSync(file) ||
            !fs.statSync(file).isFile()) {
            response.writeHead(404, {'Content-Type': 'text/plain'});
            response.end('not found');
            return;
        }
        const body = fs.readFileSync(file);
        bytes += body.length;
        response.writeHead(200, {
            'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
            'Content-Length': body.length,
            'Cache-Control': 'no-cache',
        });
        response.end(body);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                bytesSent: () => bytes,
                resetBytes: () => {
                    bytes = 0;
                },
                // The browser's kept-alive connections end with the server, not at their timeout.
                close: () => new Promise((done) => {
                    server.close(done);
                    server.closeAllConnections();
                }),
            });
        });
    });
}

module.exports = {serve};
