// Runs before the game starts (linked with --pre-js): the data folder lives in the browser's
// IndexedDB and is loaded from it before main() reads anything there; the page's hiding and
// showing reach the game as its pause.

Module.tilepaintStore = {
    // The game's data folder in the page's file system; its preferences are kept there too.
    folder: '/data',
    // Why loading failed (no IndexedDB, private mode), or empty. Then this run never writes the
    // store, which would remove the progress it could not load.
    loadProblem: '',
    problemOf: function(error) { return error ? String(error.message || error) : ''; },
    // Copies the folder to IndexedDB; done(problem) afterwards, problem empty when it was kept.
    copy: function(done) {
        var store = Module.tilepaintStore;
        if (store.loadProblem) {
            done('the store did not load: ' + store.loadProblem);
            return;
        }
        try {
            FS.syncfs(false, function(error) { done(store.problemOf(error)); });
        } catch (error) {
            done(store.problemOf(error));
        }
    },
};

Module.preRun = (Module.preRun || []).concat(function() {
    var store = Module.tilepaintStore;
    FS.mkdir(store.folder);
    try {
        if (typeof indexedDB === 'undefined' || indexedDB === null) {
            throw new Error('this browser keeps no IndexedDB here');
        }
        FS.mount(IDBFS, {}, store.folder);
    } catch (error) {
        store.loadProblem = store.problemOf(error);
        return;
    }
    addRunDependency('tilepaint-store');
    FS.syncfs(true, function(error) {
        store.loadProblem = store.problemOf(error);
        removeRunDependency('tilepaint-store');
    });
});

(function() {
var tell = function(hidden) {
    if (runtimeInitialized && Module['_tilepaint_page_visibility']) {
        Module['_tilepaint_page_visibility'](hidden ? 1 : 0);
    }
};
document.addEventListener(
    'visibilitychange', function() { tell(document.visibilityState === 'hidden'); });
window.addEventListener('pagehide', function() { tell(true); });
window.addEventListener('pageshow', function(event) {
    if (event.persisted) {
        tell(false);
    }
});
})();

// The player's own images: the files chosen in the page's file input (#image-input, which the
// Mine catalogue's "+" opens) or dropped on the page are written into the page's file system,
// each in a folder of its own so that its name stays, and the game takes them as files dropped
// on its window. They live in memory only: the pictures made of them are kept in the data folder.
Module.tilepaintImages = {
    folder: '/imports',
    written: 0,
    arrived: [],
    input: document.getElementById('image-input'),
    choose: function() {
        var input = Module.tilepaintImages.input;
        if (input) {
            input.click();
        }
    },
    take: function(files) {
        var images = Module.tilepaintImages;
        Array.from(files).forEach(function(file) {
            file.arrayBuffer().then(
                function(bytes) {
                    var folder = images.folder + '/' + ++images.written;
                    FS.mkdirTree(folder);
                    FS.writeFile(folder + '/' + file.name, new Uint8Array(bytes));
                    images.arrived.push(folder + '/' + file.name);
                    if (runtimeInitialized) {
                        Module['_tilepaint_images_arrived']();
                    }
                },
                function(error) {
                    console.warn('the image ' + file.name + ' could not be read: ' + error);
                });
        });
    },
};

(function() {
var images = Module.tilepaintImages;
if (images.input) {
    images.input.addEventListener('change', function() {
        images.take(images.input.files);
        // The same file chosen again is a new choice.
        images.input.value = '';
    });
}
document.addEventListener('dragover', function(event) { event.preventDefault(); });
document.addEventListener('drop', function(event) {
    event.preventDefault();
    if (event.dataTransfer) {
        images.take(event.dataTransfer.files);
    }
});
})();

// The automation snapshot (docs/automation.md) as an object, for the page's own test.
Module.tilepaintSnapshot = function() {
    return JSON.parse(UTF8ToString(Module['_tilepaint_snapshot']()));
};
