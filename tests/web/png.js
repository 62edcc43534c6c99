// Reads an 8-bit, non-interlaced PNG (grey, RGB, grey with alpha or RGBA, as Chromium's
// screenshots and the game's own are) into {width, height, pixel(x, y) -> [r, g, b]}.
'use strict';

const zlib = require('node:zlib');

const kChannels = {
    0: 1,
    2: 3,
    4: 2,
    6: 4
};

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function readPng(bytes) {
    let at = 8;
    let header = null;
    const data = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            header = {
                width: body.readUInt32BE(0),
                height: body.readUInt32BE(4),
                depth: body[8],
                colour: body[9],
                interlace: body[12]
            };
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    if (!header || header.depth !== 8 || header.interlace !== 0 || !(header.colour in kChannels)) {
        throw new Error('not an 8-bit non-interlaced PNG of grey or RGB pixels');
    }
    const channels = kChannels[header.colour];
    const stride = header.width * channels;
    const raw = zlib.inflateSync(Buffer.concat(data));
    const pixels = Buffer.alloc(stride * header.height);
    for (let y = 0; y < header.height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? pixels[y * stride + i - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
            const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
            pixels[y * stride + i] = (line[i] + predictor) & 0xff;
        }
    }
    return {
        width: header.width,
        height: header.height,
        pixel(x, y) {
            const start = y * stride + x * channels;
            return channels < 3 ? [pixels[start], pixels[start], pixels[start]] :
                                  [pixels[start], pixels[start + 1], pixels[start + 2]];
        },
    };
}

module.exports = {readPng};
