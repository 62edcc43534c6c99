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

// The automation snapshot (docs/automation.md) as an object, for the page's own test.
Module.tilepaintSnapshot = function() {
    return JSON.parse(UTF8ToString(Module['_tilepaint_snapshot']()));
};
