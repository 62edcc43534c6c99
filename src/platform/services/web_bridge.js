// The page's side of the game's browser services (web_bridge_browser.cpp), linked with
// --js-library. The store's folder was mounted and loaded by web_store_pre.js.

mergeInto(LibraryManager.library, {
    $tilepaintVibration: {timer: 0},

    tilepaint_open_tab: function(url) {
        // noopener: the store's page gets no handle back to the game's.
        window.open(UTF8ToString(url), '_blank', 'noopener');
    },

    tilepaint_can_vibrate: function() {
        return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
    },

    tilepaint_vibrate__deps: ['$tilepaintVibration'],
    tilepaint_vibrate: function(first, firstCount, again, againCount) {
        if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') {
            return;
        }
        function read(at, count) {
            return Array.from(HEAPF64.subarray(at >> 3, (at >> 3) + count));
        }
        function length(pattern) {
            return pattern.reduce(function(sum, ms) { return sum + ms; }, 0);
        }
        clearTimeout(tilepaintVibration.timer);
        var once = read(first, firstCount);
        navigator.vibrate(once);
        if (againCount === 0) {
            return;
        }
        // The browser has no repeat: the part is played again each time the last one ends.
        var loop = read(again, againCount);
        var loopLength = length(loop);
        if (loopLength <= 0) {
            return;
        }
        var playAgain = function() {
            navigator.vibrate(loop);
            tilepaintVibration.timer = setTimeout(playAgain, loopLength);
        };
        tilepaintVibration.timer = setTimeout(playAgain, length(once));
    },

    tilepaint_stop_vibration__deps: ['$tilepaintVibration'],
    tilepaint_stop_vibration: function() {
        clearTimeout(tilepaintVibration.timer);
        if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
            navigator.vibrate(0);
        }
    },

    tilepaint_offer_file: function(name, mimeType, bytes, size) {
        var fileName = UTF8ToString(name);
        var file =
            new File([HEAPU8.slice(bytes, bytes + size)], fileName, {type: UTF8ToString(mimeType)});
        var download = function() {
            var address = URL.createObjectURL(file);
            var link = document.createElement('a');
            link.href = address;
            link.download = fileName;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(function() { URL.revokeObjectURL(address); }, 60000);
        };
        if (navigator.canShare && navigator.canShare({files: [file]})) {
            navigator.share({files: [file]}).catch(function(error) {
                // The player closing the share sheet is an answer; anything else falls back.
                if (error.name !== 'AbortError') {
                    download();
                }
            });
        } else {
            download();
        }
    },

    // web_store_pre.js mounts and loads the store before this is called: these bring IDBFS in.
    tilepaint_copy_to_store__deps: ['$FS', '$IDBFS'],
    tilepaint_copy_to_store: function(copy) {
        Module.tilepaintStore.copy(function(problem) {
            var stack = stackSave();
            Module['_tilepaint_store_copied'](copy, allocateUTF8OnStack(problem));
            stackRestore(stack);
        });
    },

    // The page's file input (web_bridge_pre.js); the browser opens it only soon after a touch.
    tilepaint_choose_images: function() { Module.tilepaintImages.choose(); },

    tilepaint_next_image: function() {
        var path = Module.tilepaintImages.arrived.shift();
        return path ? allocateUTF8(path) : 0;
    },

    tilepaint_store_load_problem: function() {
        var problem = Module.tilepaintStore.loadProblem;
        return problem ? allocateUTF8(problem) : 0;
    },

    tilepaint_store_put_back: function() { return Module.tilepaintStore.putBack ? 1 : 0; },

    tilepaint_store_notes: function() {
        var notes = Module.tilepaintStore.notes;
        return notes.length ? allocateUTF8(notes.join('\n')) : 0;
    },
});
