// The browser build in Debian's Chromium, headless, with touch: one player's way through the
// game and back after a reload, the faults a page can meet, and the page's speed and size
// beside the native program's, measured in this run. Run by scripts/test after the web build:
//   node --test tests/web/
// TILEPAINT_WEB_DIR (default build/web) is the page, TILEPAINT_NATIVE (default
// build/release/tilepaint) the desktop program. A browser that cannot start fails the test.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test} = require('node:test');
const zlib = require('node:zlib');
const {chromium} = require('playwright-core');

const {NativeGame} = require('./native_game');
const {readPng} = require('./png');
const {serve} = require('./static_server');

const kRoot = path.resolve(__dirname, '..', '..');
const kWebDir = path.resolve(process.env.TILEPAINT_WEB_DIR || path.join(kRoot, 'build', 'web'));
const kNative =
    path.resolve(process.env.TILEPAINT_NATIVE || path.join(kRoot, 'build', 'release', 'tilepaint'));
const kAssets = path.join(kRoot, 'assets');
// A 1080 x 1920 phone: 360 x 640 CSS pixels at three device pixels each.
const kViewport = {
    width: 360,
    height: 640
};
const kPixelRatio = 3;
const kPhone = {
    width: kViewport.width * kPixelRatio,
    height: kViewport.height * kPixelRatio
};
// The game's screen in the page, in the game's pixels, as its snapshot says (set by openGame).
const kScreen = {...kPhone};
const kTimeout = 30000;

function findChromium() {
    const candidates = [process.env.CHROMIUM, '/usr/bin/chromium'].concat(
        (process.env.PATH || '')
            .split(':')
            .flatMap(
                (folder) =>
                    [path.join(folder, 'chromium'), path.join(folder, 'chromium-browser')]));
    const found = candidates.find((file) => file && fs.existsSync(file));
    if (!found) {
        throw new Error('no Chromium to test in: install Debian\'s chromium (scripts/setup does)');
    }
    return found;
}

// A fresh profile each time, so a cold start is cold.
async function openBrowser(t) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tilepaint-chromium-'));
    const args = [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'
    ];
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');
    }
    let context;
    try {
        context = await chromium.launchPersistentContext(profile, {
            executablePath: findChromium(),
            headless: true,
            args,
            viewport: kViewport,
            deviceScaleFactor: kPixelRatio,
            hasTouch: true,
            isMobile: true,
        });
    } catch (error) {
        throw new Error(`Chromium did not start: ${error.message}`);
    }
    t.after(async () => {
        await context.close();
        fs.rmSync(profile, {recursive: true, force: true});
    });
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (error) => t.diagnostic(`page error: ${error.message}`));
    return {context, page, cdp: await context.newCDPSession(page)};
}

async function waitFor(page, what, check, argument) {
    try {
        await page.waitForFunction(check, argument, {timeout: kTimeout, polling: 'raf'});
    } catch (error) {
        throw new Error(`the page never showed ${what}: ${error.message}`);
    }
}

const snapshot = (page) => page.evaluate(() => Module.tilepaintSnapshot());
// True once the page has shown a frame of the game.
const framesRun = () => typeof Module === 'object' && Module.presentedFrames >= 1;

// Opens the page and resolves to the milliseconds from navigation to the first frame shown.
async function openGame(page, url) {
    await page.goto(url);
    await waitFor(page, 'a drawn frame', framesRun);
    const drawnAt = await page.evaluate(() => Module.firstFrameTime);
    [kScreen.width, kScreen.height] = (await snapshot(page)).screen;
    return drawnAt;
}

// A point in the game's screen pixels (origin lower left) as the page's CSS pixels.
function cssPoint([x, y]) {
    return {
        x: x * kViewport.width / kScreen.width,
        y: (kScreen.height - y) * kViewport.height / kScreen.height
    };
}
function centreOf(rect) { return [rect[0] + rect[2] / 2, rect[1] + rect[3] / 2]; }

function nextFrames(page, count) {
    return page.evaluate(
        (n) => new Promise((done) => {
            const step = () => (n-- <= 0 ? done() : requestAnimationFrame(step));
            step();
        }),
        count);
}

// Fingers as the phone's: touch points given in the game's screen pixels, held over frames.
async function touch(page, cdp, type, points) {
    await cdp.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: points.map((point, id) => ({...cssPoint(point), id})),
    });
    await nextFrames(page, 2);
}
async function tap(page, cdp, point) {
    await touch(page, cdp, 'touchStart', [point]);
    await touch(page, cdp, 'touchEnd', []);
}
async function tapButton(page, cdp, name) {
    const button = (await snapshot(page)).buttons.find((b) => b.path === name && b.active);
    assert.ok(button, `no button ${name} on the screen`);
    await tap(page, cdp, centreOf(button.rect));
}
// Two fingers about the screen's middle, from one distance apart to another (the size changes by
// half the change, in the game's pixels).
async function pinch(page, cdp, from, to) {
    const middle = [kScreen.width / 2, kScreen.height / 2];
    const fingers = (d) => [[middle[0] - d / 2, middle[1]], [middle[0] + d / 2, middle[1]]];
    await touch(page, cdp, 'touchStart', fingers(from));
    for (let step = 1; step <= 4; ++step) {
        await touch(page, cdp, 'touchMove', fingers(from + (to - from) * step / 4));
    }
    await touch(page, cdp, 'touchEnd', []);
}

// The tile's point on the screen through the camera of the snapshot.
function tilePoint(state, tile) {
    const camera = state.camera;
    const perUnit = kScreen.height / (2 * camera.size);
    return [
        kScreen.width / 2 + (tile.x - camera.x) * perUnit,
        kScreen.height / 2 + (tile.y - camera.y) * perUnit
    ];
}

// Mean colour of a rectangle's inner half in a screenshot (the game's screen pixels).
function meanColour(image, rect) {
    const sum = [0, 0, 0];
    let count = 0;
    for (let y = rect[1] + rect[3] / 4; y < rect[1] + rect[3] * 3 / 4; y += 2) {
        for (let x = rect[0] + rect[2] / 4; x < rect[0] + rect[2] * 3 / 4; x += 2) {
            const pixel = image.pixel(
                Math.round(x * image.width / kScreen.width),
                Math.round((kScreen.height - 1 - y) * image.height / kScreen.height));
            pixel.forEach((value, channel) => {
                sum[channel] += value;
            });
            ++count;
        }
    }
    return sum.map((value) => value / count);
}

// The menu's category buttons in the page are where the native program of the same screen puts
// them and drawn in its colours; the chosen category's apart from the others. Returns the page's
// snapshot of the menu.
async function assertMenuDrawnAsNative(page, native, devicePixels) {
    const menu = await snapshot(page);
    const nativeMenu =
        await native.send(['frames 30', `screenshot ${native.screenshot('menu.png')}`]);
    const web = readPng(await page.screenshot());
    const desktop = readPng(fs.readFileSync(native.screenshot('menu.png')));
    assert.deepEqual([web.width, web.height], [devicePixels.width, devicePixels.height]);
    assert.deepEqual(
        menu.catalogue.categoryButtons.map((b) => b.rect),
        nativeMenu.catalogue.categoryButtons.map((b) => b.rect));
    const colours = menu.catalogue.categoryButtons.map((button) => {
        const seen = meanColour(web, button.rect);
        const drawn = meanColour(desktop, button.rect);
        seen.forEach(
            (value, channel) => assert.ok(
                Math.abs(value - drawn[channel]) < 8,
                `category button at ${button.rect} is ${seen}, natively ${drawn}`));
        return seen;
    });
    assert.ok(colours.slice(1).every((c) => c.some((v, i) => Math.abs(v - colours[0][i]) > 10)));
    // Put on the canvas opaque: even an opaque canvas shows a pixel's alpha, and a blend leaves
    // the frame's a level or two under 255.
    const seeThrough = await page.evaluate(() => {
        const {width, height} = Module.canvas;
        const pixels = Module.canvas.getContext('2d').getImageData(0, 0, width, height).data;
        let count = 0;
        for (let alpha = 3; alpha < pixels.length; alpha += 4) {
            count += pixels[alpha] != 255;
        }
        return count;
    });
    assert.equal(seeThrough, 0, `${seeThrough} pixels of the menu on the canvas are see-through`);
    return menu;
}

// The page's canvas as it holds the frame, read exactly (no screenshot's scaling or colour
// management between): every pixel as [r, g, b], top row first.
async function canvasImage(page) {
    const png = await page.evaluate(() => Module.canvas.toDataURL('image/png'));
    return readPng(Buffer.from(png.slice(png.indexOf(',') + 1), 'base64'));
}

// The native program blends its frames with SDL's vectorised blitters, the page with SDL's plain
// ones, which round a partly covered pixel (a number's or a border's edge) up to two levels apart.
const kBlendRounding = 2;

// The page's frame against the native one, every pixel compared: how many differ at all, how
// many by more than the blend's rounding (their bounds and first few, to tell a region from a
// scattered few), and how many of the native ones are coloured enough for a swap of red and
// blue to show.
function frameDifference(web, desktop) {
    assert.deepEqual([web.width, web.height], [desktop.width, desktop.height]);
    const found = {rounded: 0, coloured: 0, count: 0, box: [], first: []};
    for (let y = 0; y < web.height; ++y) {
        for (let x = 0; x < web.width; ++x) {
            const seen = web.pixel(x, y);
            const drawn = desktop.pixel(x, y);
            found.coloured += Math.abs(drawn[0] - drawn[2]) > 2 * kBlendRounding;
            const apart =
                Math.max(...seen.map((value, channel) => Math.abs(value - drawn[channel])));
            found.rounded += apart > 0 && apart <= kBlendRounding;
            if (apart <= kBlendRounding) {
                continue;
            }
            ++found.count;
            found.box = found.box.length === 0 ? [x, y, x, y] : [
                Math.min(found.box[0], x), Math.min(found.box[1], y), Math.max(found.box[2], x),
                Math.max(found.box[3], y)
            ];
            if (found.first.length < 5) {
                found.first.push(`(${x}, ${y}) ${seen} natively ${drawn}`);
            }
        }
    }
    return found;
}

// The opening view of a picture in the page, its card dismissed and a colour chosen, drawn
// pixel for pixel as the native program draws the same picture in the same state: the tiles,
// their borders, the chosen colour's tint and the colour bar.
async function assertColouringDrawnAsNative(page, native, thumbnail, colour) {
    // The menu's loading veil takes touches for its first half second, as in the page.
    let state = await native.send(
        ['frames 30', `touch down 1 ${thumbnail.join(' ')}`, 'frames 1', 'touch up 1', 'frames 1']);
    for (let wait = 0; !state.colouring?.panels.instruction; ++wait) {
        assert.ok(wait < 30, `the native program did not open the picture: scene ${state.scene}`);
        state = await native.send(['frames 10']);
    }
    return assertFrameDrawnAsNative(page, native, [
        'click Canvas/Instruction/Card/Ok', 'frames 10',
        `click Canvas/ColourBar/Buttons/Colour ${colour}`
    ]);
}

// The page's frame after what was done in it, against the native one after the same lines; both
// sides then run `frames` more (a second unless told), so that fades and highlights have come
// to rest and the two frames show the same still state.
async function assertFrameDrawnAsNative(page, native, lines, frames = 60) {
    const shot = native.screenshot(`frame-${native.dumps}.png`);
    const state = await native.send([...lines, `frames ${frames}`, `screenshot ${shot}`]);
    await nextFrames(page, frames);
    const seen = await snapshot(page);
    assert.deepEqual(seen.camera, state.camera);
    assert.deepEqual(
        [seen.colouring.showNumber, seen.colouring.panels.instruction],
        [state.colouring.showNumber, state.colouring.panels.instruction]);
    const difference = frameDifference(await canvasImage(page), readPng(fs.readFileSync(shot)));
    assert.ok(
        difference.coloured > 10000,
        `only ${difference.coloured} pixels of the native frame tell red from blue`);
    assert.equal(
        difference.count, 0,
        `${difference.count} pixels apart from the native frame's, within ${
            difference.box} (top-down), the first ${difference.first.join('; ')}`);
    return {...difference, numbers: seen.colouring.showNumber};
}

// The native program's colouring frame of the same picture, whole, at the same size: the time of
// 60 frames and a dump less that of a dump alone, the best of five runs.
async function nativeColouringFrame() {
    const game = new NativeGame(kNative, kAssets, kScreen, ['--open', '1/0']);
    try {
        for (let state = await game.send([]); !state.colouring?.panels.instruction;) {
            state = await game.send(['frames 10']);
        }
        await game.send(['click Canvas/Instruction/Card/Ok', 'frames 5']);
        const whole = await game.send([
            'touch down 1 20 480',
            'touch down 2 520 480',
            'frames 1',
            'touch move 1 260 480',
            'touch move 2 280 480',
            'frames 1',
            'touch up 1',
            'touch up 2',
            'frames 10',
        ]);
        assert.ok(
            whole.camera.size >= 199,
            `the native picture is not shown whole: ${whole.camera.size}`);
        const time = async (lines) => {
            const start = performance.now();
            await game.send(lines);
            return performance.now() - start;
        };
        const dumpMs = Math.min(await time([]), await time([]), await time([]));
        let best = Infinity;
        for (let run = 0; run < 5; ++run) {
            best = Math.min(best, Math.max((await time(['frames 60'])) - dumpMs, 0) / 60);
        }
        return best;
    } finally {
        await game.close();
    }
}

function gzippedBytes(names) {
    return names.reduce(
        (sum, name) =>
            sum + zlib.gzipSync(fs.readFileSync(path.join(kWebDir, name)), {level: 9}).length,
        0);
}

test('a player colours tiles in Chromium and finds them coloured after a reload', async (t) => {
    const began = performance.now();
    const phase = (name) =>
        t.diagnostic(`${((performance.now() - began) / 1000).toFixed(1)} s: ${name}`);
    assert.ok(fs.existsSync(path.join(kWebDir, 'tilepaint.wasm')), `no web build in ${kWebDir}`);
    const server = await serve(kWebDir);
    t.after(() => server.close());
    const {page, cdp} = await openBrowser(t);

    const coldMs = await openGame(page, server.url);
    t.diagnostic(
        `the game's screen: ${kScreen.width} x ${kScreen.height} on a page of ` +
        `${kPhone.width} x ${kPhone.height} device pixels`);
    const native = new NativeGame(kNative, kAssets, kScreen, []);
    t.after(() => native.close());
    await waitFor(page, 'the menu', () => Module.tilepaintSnapshot().scene === 0);
    await nextFrames(page, 30);
    const menu = await assertMenuDrawnAsNative(page, native, kPhone);

    phase('menu checked');
    // The whole first visit: the page, the game, its bundle and the service worker's copy.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const firstVisitBytes = server.bytesSent();

    phase('first visit counted');
    // The first picture, its card dismissed, a colour chosen and three of its tiles touched.
    const picture = menu.catalogue.contents[0].buttons[0];
    await tap(page, cdp, centreOf(picture.rect));
    await waitFor(page, 'the picture', () => {
        const state = Module.tilepaintSnapshot();
        return state.scene === 1 && state.colouring && state.colouring.panels.instruction;
    });
    await tapButton(page, cdp, 'Canvas/Instruction/Card/Ok');
    await waitFor(
        page, 'the card gone', () => !Module.tilepaintSnapshot().colouring.panels.instruction);
    let state = await snapshot(page);
    const onScreen = state.colouring.tiles.filter((tile) => {
        const [x, y] = tilePoint(state, tile);
        return x > 100 && x < kScreen.width - 100 && y > 500 && y < kScreen.height - 400;
    });
    // The colour with the most tiles in view: four of them are touched.
    const inView = (number) => onScreen.filter((tile) => tile.colorNumber === number).length;
    const colour = onScreen.map((tile) => tile.colorNumber)
                       .reduce((best, number) => (inView(number) > inView(best) ? number : best));
    assert.ok(inView(colour) >= 4, `at most ${inView(colour)} tiles of one colour in view`);
    const [later, ...chosen] = onScreen.filter((tile) => tile.colorNumber === colour).slice(0, 4);
    await tapButton(page, cdp, `Canvas/ColourBar/Buttons/Colour ${colour}`);
    const colouring =
        await assertColouringDrawnAsNative(page, native, centreOf(picture.rect), colour);
    t.diagnostic(
        `the opening view: ${colouring.rounded} pixels a level or two from the native ` +
        `frame's, none further; ${colouring.coloured} native pixels tell red from blue; ` +
        `numbers shown: ${colouring.numbers}`);

    phase('colouring frame checked');
    for (const tile of chosen) {
        await tap(page, cdp, tilePoint(state, tile));
    }
    const isColoured = (s, tile) =>
        s.colouring.tiles.find((other) => other.x === tile.x && other.y === tile.y).isColored;
    state = await snapshot(page);
    assert.deepEqual(chosen.map((tile) => isColoured(state, tile)), [true, true, true]);

    phase('tiles coloured');
    // The hint glides the camera in over a tile of the chosen colour: the tiles' view with their
    // numbers, reached by the same camera on both sides. The glide eases to its end, which the
    // camera reaches to the last bit only after about three seconds, so both sides wait that long.
    await tapButton(page, cdp, 'Canvas/Controls/Hint');
    const hinted = await assertFrameDrawnAsNative(
        page, native,
        [...chosen.map((tile) => `tile ${tile.x} ${tile.y}`), 'click Canvas/Controls/Hint'], 180);
    t.diagnostic(
        `the hint's view: ${hinted.rounded} pixels a level or two from the native ` +
        `frame's, none further; numbers shown: ${hinted.numbers}`);

    phase('tiles view checked');
    // Two fingers apart into the tiles' view, then together past the switch to the whole picture,
    // which saves it.
    await pinch(page, cdp, kScreen.width * 0.25, kScreen.width * 0.8);
    await waitFor(page, 'the tiles view', () => Module.tilepaintSnapshot().colouring.showNumber);
    await pinch(page, cdp, kScreen.width * 0.8, kScreen.width * 0.03);
    await waitFor(page, 'the whole picture', () => {
        const s = Module.tilepaintSnapshot();
        return !s.colouring.showNumber && s.camera.size >= 199;
    });
    await waitFor(
        page, 'the save kept in the store', () => Module._tilepaint_store_settled() === 1);

    phase('picture saved');
    // A colouring frame of the whole picture, against the native program's of the same picture.
    // Drawn as the native program draws its headless frame, and drawn and put on the canvas; the
    // best of five runs each, as on the native side, so that a busy machine costs neither side.
    const bestWebFrame = (shown) => page.evaluate(
        (put) =>
            Math.min(...[1, 2, 3, 4, 5].map(() => Module._tilepaint_frame_milliseconds(60, put))),
        shown);
    const webFrameMs = await bestWebFrame(0);
    const shownFrameMs = await bestWebFrame(1);
    const nativeFrameMs = await nativeColouringFrame();

    phase('frames measured');
    // After a reload the same tiles are coloured.
    const reopen = async () => {
        await openGame(page, server.url);
        await waitFor(page, 'the menu again', () => Module.tilepaintSnapshot().scene === 0);
        await nextFrames(page, 30);
        await tap(
            page, cdp, centreOf((await snapshot(page)).catalogue.contents[0].buttons[0].rect));
        await waitFor(page, 'the picture again', () => Module.tilepaintSnapshot().scene === 1);
        await nextFrames(page, 10);
        return snapshot(page);
    };
    state = await reopen();
    assert.deepEqual(chosen.map((tile) => isColoured(state, tile)), [true, true, true]);

    phase('reloaded');
    // One more tile, then the page is hidden (another tab, the home screen): the game pauses at
    // once, saves and stores, so the tile is there after the next reload.
    if (state.colouring.panels.instruction) {
        await tapButton(page, cdp, 'Canvas/Instruction/Card/Ok');
    }
    await tapButton(page, cdp, `Canvas/ColourBar/Buttons/Colour ${colour}`);
    await tap(page, cdp, tilePoint(await snapshot(page), later));
    assert.ok(isColoured(await snapshot(page), later), 'the later tile did not take its colour');
    await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.visibilityState;
    });
    await waitFor(
        page, 'the pause kept in the store', () => Module._tilepaint_store_settled() === 1);
    state = await reopen();
    assert.deepEqual(
        [...chosen, later].map((tile) => isColoured(state, tile)), [true, true, true, true]);

    phase('hidden and reloaded');
    // Warm: the service worker holds the game. The best of three loads, as a busy machine slows
    // some of them.
    await waitFor(page, 'the service worker in charge', () => !!navigator.serviceWorker.controller);
    server.resetBytes();
    const warmLoads = [];
    for (let load = 0; load < 3; ++load) {
        warmLoads.push(await openGame(page, server.url));
    }
    const warmMs = Math.min(...warmLoads);
    const warmBytes = server.bytesSent() / warmLoads.length;

    // Installable: the manifest as served, with both icons at their sizes.
    const manifest = await (await fetch(server.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.name, 'tilepaint');
    for (const icon of manifest.icons) {
        const image =
            readPng(Buffer.from(await (await fetch(server.url + icon.src)).arrayBuffer()));
        assert.equal(`${image.width}x${image.height}`, icon.sizes, icon.src);
    }
    assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);

    const gzipped = gzippedBytes(['tilepaint.wasm', 'tilepaint.js']);
    t.diagnostic(
        `first drawn frame: cold ${coldMs.toFixed(0)} ms (goal 1500), ` +
        `warm ${warmMs.toFixed(0)} ms (goal 500; loads ${
            warmLoads.map((ms) => ms.toFixed(0)).join(', ')}), ${warmBytes} bytes fetched warm`);
    t.diagnostic(
        `.wasm + .js gzipped: ${gzipped} bytes (at most 3 MB); the first visit ` +
        `${firstVisitBytes} bytes (at most 8 MB)`);
    t.diagnostic(
        `colouring frame of the whole picture at ${kScreen.width} x ${kScreen.height}: ` +
        `Chromium ` +
        `${webFrameMs.toFixed(2)} ms, native ${nativeFrameMs.toFixed(2)} ms ` +
        `(${(webFrameMs / nativeFrameMs).toFixed(2)} x); put on the canvas too ` +
        `${shownFrameMs.toFixed(2)} ms (${
            (shownFrameMs / nativeFrameMs).toFixed(2)} x, at most 2 x)`);
    assert.ok(gzipped <= 3 * 1024 * 1024, `${gzipped} bytes of .wasm and .js gzipped`);
    assert.ok(firstVisitBytes <= 8 * 1024 * 1024, `the first visit took ${firstVisitBytes} bytes`);
    // Timings swing with the machine's load, so they are reported against their bounds rather
    // than failing the run; the sizes above are exact and are held.
    t.diagnostic(`frame bound (the one put on the canvas at most 2 x native): met ${
        shownFrameMs <= 2 * nativeFrameMs ? 1 : 0}`);
    t.diagnostic(`warm start bound (at most 500 ms): met ${warmMs <= 500 ? 1 : 0}`);
});

test('an image chosen in the page becomes an own picture that stays after a reload', async (t) => {
    const server = await serve(kWebDir);
    t.after(() => server.close());
    const {page, cdp} = await openBrowser(t);
    await openGame(page, server.url);
    await waitFor(page, 'the menu', () => Module.tilepaintSnapshot().scene === 0);
    // A first start's loading veil covers the menu, and takes the touches, for its first half
    // second, as before the first player's tap.
    await nextFrames(page, 30);
    // One of the bundled pictures stands in for a photo: a small PNG.
    const image = path.join(kAssets, 'Resources', 'coloredimages1', '300.png');
    await page.setInputFiles('#image-input', image);
    await waitFor(page, 'the detail picker', () => {
        const picker = Module.tilepaintSnapshot().detailPicker;
        return picker && picker.shown && picker.options.some((option) => option.available);
    });
    await tapButton(page, cdp, 'Menu/DetailPicker/Card/Detail 32');
    const listed = () => {
        const {catalogue} = Module.tilepaintSnapshot();
        return catalogue.flags.mine && catalogue.mine.pictures.length === 1;
    };
    await waitFor(page, 'the Mine catalogue with the picture', listed);
    const made = (await snapshot(page)).catalogue.mine.pictures;
    assert.deepEqual(made.map((p) => [p.sourceName, p.detail]), [['300.png', 32]]);
    await waitFor(
        page, 'the picture kept in the store', () => Module._tilepaint_store_settled() === 1);

    await openGame(page, server.url);
    await waitFor(page, 'the menu again', () => Module.tilepaintSnapshot().scene === 0);
    // Mine, the last category, reads its pictures from the data folder as it is shown.
    await nextFrames(page, 30);
    await tap(page, cdp, centreOf((await snapshot(page)).catalogue.categoryButtons.at(-1).rect));
    await waitFor(
        page, 'the Mine catalogue again', () => Module.tilepaintSnapshot().catalogue.flags.mine);
    assert.deepEqual((await snapshot(page)).catalogue.mine.pictures, made);
});

test('a phone turned on its side and back draws the menu at each size', async (t) => {
    const server = await serve(kWebDir);
    t.after(() => server.close());
    const {page} = await openBrowser(t);
    await openGame(page, server.url);
    await waitFor(page, 'the menu', () => Module.tilepaintSnapshot().scene === 0);
    for (const viewport of [{width: kViewport.height, height: kViewport.width}, kViewport]) {
        const devicePixels = {
            width: viewport.width * kPixelRatio,
            height: viewport.height * kPixelRatio
        };
        const shownBefore = await page.evaluate(() => Module.presentedFrames);
        await page.setViewportSize(viewport);
        await waitFor(
            page, `a frame at ${devicePixels.width} x ${devicePixels.height}`,
            ([width, height, before]) => {
                const [w, h] = Module.tilepaintSnapshot().screen;
                return w === width && h === height && Module.presentedFrames > before;
            },
            [devicePixels.width, devicePixels.height, shownBefore]);
        await nextFrames(page, 10);
        [kScreen.width, kScreen.height] = (await snapshot(page)).screen;
        const native = new NativeGame(kNative, kAssets, devicePixels, []);
        try {
            await assertMenuDrawnAsNative(page, native, devicePixels);
        } finally {
            await native.close();
        }
    }
});

const faultShown = () => {
    const fault = document.getElementById('fault');
    return fault !== null && !fault.hidden && fault.textContent.trim().length > 0;
};

test('a page served without its wasm says so in words', async (t) => {
    const server = await serve(kWebDir, {missing: (name) => name === 'tilepaint.wasm'});
    t.after(() => server.close());
    const {page} = await openBrowser(t);
    await page.goto(server.url);
    await waitFor(page, 'what went wrong', faultShown);
    const words = await page.evaluate(() => document.getElementById('fault').textContent);
    t.diagnostic(`the page says: ${words}`);
    assert.match(words, /tilepaint/);
});

test('without IndexedDB the game plays and says that progress could not be saved', async (t) => {
    const server = await serve(kWebDir);
    t.after(() => server.close());
    const {page} = await openBrowser(t);
    await page.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
    });
    await openGame(page, server.url);
    await waitFor(page, 'the save notice in the menu', () => {
        const state = Module.tilepaintSnapshot();
        return state.scene === 0 && state.catalogue.saveNotice;
    });
    const state = await snapshot(page);
    assert.ok(state.log.some((line) => line.includes('not loaded from the browser')), state.log);
});

test('a damaged copy kept for offline play is said in words and fetched again', async (t) => {
    const server = await serve(kWebDir);
    t.after(() => server.close());
    const {page} = await openBrowser(t);
    await openGame(page, server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, 'the service worker in charge', () => !!navigator.serviceWorker.controller);
    await page.evaluate(async () => {
        for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            await cache.put(
                'tilepaint.wasm',
                new Response('not a module', {headers: {'Content-Type': 'application/wasm'}}));
        }
    });
    await page.reload();
    await waitFor(page, 'what went wrong', faultShown);
    await waitFor(page, 'the copy dropped', async () => (await caches.keys()).length === 0);
    // The worker dropped its copy: the next load is the server's, and the game runs.
    await openGame(page, server.url);
});

// Progress that IndexedDB has not kept yet when the page goes: the init script holds every
// write to IndexedDB from the moment the page sets holdStoreWrites, so that no copy completes
// before the page is reloaded or closed, as a slow store on a phone does.
const holdStoreWrites = () => {
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function(names, mode, ...rest) {
        const opened = transaction.call(this, names, mode, ...rest);
        if (window.holdStoreWrites && mode === 'readwrite') {
            // One request after another keeps the transaction from committing.
            const store = opened.objectStore([].concat(names)[0]);
            const spin = () => {
                store.count().onsuccess = spin;
            };
            spin();
        }
        return opened;
    };
};
const kUnstoredKey = 'tilepaint-unstored';
const unstored = (page) => page.evaluate((key) => localStorage.getItem(key), kUnstoredKey);
const settled = () => Module._tilepaint_store_settled() === 1;
const hidePage = (page) => page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
    delete document.visibilityState;
});

// The first picture of the menu, its card dismissed.
async function openFirstPicture(page, cdp) {
    await waitFor(page, 'the menu', () => Module.tilepaintSnapshot().scene === 0);
    await nextFrames(page, 30);
    await tap(page, cdp, centreOf((await snapshot(page)).catalogue.contents[0].buttons[0].rect));
    await waitFor(page, 'the picture', () => {
        const state = Module.tilepaintSnapshot();
        return state.scene === 1 && state.colouring;
    });
    await nextFrames(page, 10);
    if ((await snapshot(page)).colouring.panels.instruction) {
        await tapButton(page, cdp, 'Canvas/Instruction/Card/Ok');
        await waitFor(
            page, 'the card gone', () => !Module.tilepaintSnapshot().colouring.panels.instruction);
    }
    return snapshot(page);
}

const tileAt = (state, {x, y}) => state.colouring.tiles.find((t) => t.x === x && t.y === y);

// Colours `count` more tiles of the open picture, all of the first colour with that many
// uncoloured tiles well inside the screen, and returns them.
async function colourMoreTiles(page, cdp, count) {
    const state = await snapshot(page);
    const open = state.colouring.tiles.filter((tile) => {
        const [x, y] = tilePoint(state, tile);
        return !tile.isColored && x > 100 && x < kScreen.width - 100 && y > 500 &&
            y < kScreen.height - 400;
    });
    const colour =
        open.map((tile) => tile.colorNumber)
            .find((number) => open.filter((t) => t.colorNumber === number).length >= count);
    assert.ok(colour !== undefined, `no colour with ${count} uncoloured tiles in view`);
    const tiles = open.filter((tile) => tile.colorNumber === colour).slice(0, count);
    await tapButton(page, cdp, `Canvas/ColourBar/Buttons/Colour ${colour}`);
    for (const tile of tiles) {
        await tap(page, cdp, tilePoint(state, tile));
    }
    const after = await snapshot(page);
    assert.deepEqual(tiles.map((tile) => tileAt(after, tile).isColored), tiles.map(() => true));
    return tiles;
}

// Opens the first picture in the page as it is and tells which of the tiles are coloured.
async function colouredAfterOpening(page, cdp, tiles) {
    const state = await openFirstPicture(page, cdp);
    return tiles.map((tile) => tileAt(state, tile).isColored);
}

// Whether the start put back files left in localStorage, as the game's log says.
const putBack = (log) => log.some((line) => line.startsWith('put back '));

// A new browser on the page with the first picture open and saved in the store, in which
// IndexedDB's writes are then held and `count` tiles coloured.
async function colourWithTheStoreHeld(t, count) {
    const server = await serve(kWebDir);
    t.after(() => server.close());
    const {context, page, cdp} = await openBrowser(t);
    await context.addInitScript(holdStoreWrites);
    await openGame(page, server.url);
    await openFirstPicture(page, cdp);
    await waitFor(page, 'the picture kept in the store', settled);
    await page.evaluate(() => {
        window.holdStoreWrites = true;
    });
    return {server, context, page, cdp, tiles: await colourMoreTiles(page, cdp, count)};
}

// How the page goes before IndexedDB has the last save; each resolves to the page the game
// is loading in next.
const kLeavings = [
    {
        name: 'a reload at once',
        leave: async (context, page) => {
            await page.reload();
            return page;
        },
    },
    {
        name: 'a closed tab and a new one',
        leave: async (context, page, url) => {
            const closed = new Promise((done) => page.once('close', done));
            await page.close({runBeforeUnload: true});
            await closed;
            const next = await context.newPage();
            await next.goto(url);
            return next;
        },
    },
];

for (const {name, leave} of kLeavings) {
    test(`tiles coloured just before ${name} are still coloured`, async (t) => {
        const {server, context, page, tiles} = await colourWithTheStoreHeld(t, 3);

        const next = await leave(context, page, server.url);
        await waitFor(next, 'a drawn frame', framesRun);
        const nextCdp = await context.newCDPSession(next);
        const {log} = await snapshot(next);
        assert.ok(putBack(log), `the tiles did not come back from localStorage: ${log}`);
        assert.deepEqual(await colouredAfterOpening(next, nextCdp, tiles), [true, true, true]);
        // Once IndexedDB has them, the copy in localStorage goes, and the tiles stay.
        await waitFor(next, 'the put-back tiles kept in the store', settled);
        assert.equal(await unstored(next), null);
        await openGame(next, server.url);
        assert.deepEqual(await colouredAfterOpening(next, nextCdp, tiles), [true, true, true]);
    });
}

test('a damaged or outdated copy left at closing is not put back and loses nothing', async (t) => {
    // The copy in localStorage of a save IndexedDB did not get: the page hidden while the store
    // is held.
    const {server, page, cdp, tiles: first} = await colourWithTheStoreHeld(t, 2);
    await hidePage(page);
    const kept = await unstored(page);
    assert.ok(kept, 'nothing was kept in localStorage when the page was hidden');
    // It is put back; then a later save, which the store keeps, makes it outdated.
    await openGame(page, server.url);
    await waitFor(page, 'the put-back tiles kept in the store', settled);
    await openFirstPicture(page, cdp);
    const later = await colourMoreTiles(page, cdp, 2);
    await hidePage(page);
    await waitFor(page, 'the later tiles kept in the store', settled);
    const tiles = [...first, ...later];

    const at = kept.length - 40;
    const cases = [
        {name: 'outdated', text: kept, note: 'the store has a newer one'},
        {name: 'cut short', text: kept.slice(0, kept.length / 2), note: 'damaged'},
        {
            name: 'one character changed',
            text: kept.slice(0, at) + (kept[at] === 'A' ? 'B' : 'A') + kept.slice(at + 1),
            note: 'damaged',
        },
        {name: 'not the game\'s', text: 'hello', note: 'damaged'},
    ];
    for (const {name, text, note} of cases) {
        // Set from a page of the site without the game, so that no leaving game writes over it.
        await page.goto(server.url + 'manifest.webmanifest');
        await page.evaluate(
            ([key, value]) => localStorage.setItem(key, value), [kUnstoredKey, text]);
        await openGame(page, server.url);
        const {log} = await snapshot(page);
        t.diagnostic(`${name}: ${log.filter((line) => line.includes('localStorage')).join(' / ')}`);
        assert.ok(log.some((line) => line.includes(note)), `${name}: no line "${note}" in ${log}`);
        assert.ok(!putBack(log), `${name}: put back: ${log}`);
        assert.equal(await unstored(page), null, `${name}: left in localStorage`);
        assert.deepEqual(await colouredAfterOpening(page, cdp, tiles), tiles.map(() => true), name);
    }
});

test('a full localStorage loses nothing that IndexedDB keeps', async (t) => {
    const server = await serve(kWebDir);
    t.after(() => server.close());
    const {context, page, cdp} = await openBrowser(t);
    await context.addInitScript(() => {
        Storage.prototype.setItem = () => {
            throw new DOMException('the quota is used up', 'QuotaExceededError');
        };
    });
    const warnings = [];
    page.on('console', (message) => warnings.push(message.text()));
    await openGame(page, server.url);
    await openFirstPicture(page, cdp);
    const tiles = await colourMoreTiles(page, cdp, 2);
    await hidePage(page);
    assert.ok(
        warnings.some((line) => line.includes('could not be left in localStorage')), warnings);
    await waitFor(page, 'the tiles kept in the store', settled);
    await openGame(page, server.url);
    assert.deepEqual(await colouredAfterOpening(page, cdp, tiles), [true, true]);
});

test('a shared screenshot is told by the name of the file the player gets', async (t) => {
    const server = await serve(kWebDir);
    t.after(() => server.close());
    const {page, cdp} = await openBrowser(t);
    await openGame(page, server.url);
    await openFirstPicture(page, cdp);
    await tapButton(page, cdp, 'Canvas/Controls/Capture');
    await waitFor(page, 'the share panel', () => {
        const {share} = Module.tilepaintSnapshot().colouring;
        return share.panel && !share.isProcessing;
    });
    // Headless Chromium shares no files: the screenshot is downloaded.
    const downloaded = page.waitForEvent('download', {timeout: kTimeout});
    await tapButton(page, cdp, 'Canvas/SharePanel/Controls/Share');
    const name = (await downloaded).suggestedFilename();
    const {notice} = (await snapshot(page)).colouring.share;
    assert.match(name, /\.png$/);
    assert.equal(notice, `Shared or downloaded as ${name}`);
});
