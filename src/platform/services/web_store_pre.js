// Runs before the game starts (linked with --pre-js, before web_bridge_pre.js): the data folder
// lives in the browser's IndexedDB and is loaded from it before main() reads anything there.
//
// IndexedDB keeps a copy some time after it is asked to, and a page being closed or reloaded may
// be ended before then. So each time the page is hidden, once the game's pause has saved, the
// files changed since the last copy IndexedDB completed are also written whole into
// localStorage, which keeps them before it returns. The next start, once IndexedDB has loaded,
// puts back those the store has not had since, copies them to IndexedDB and drops them from
// localStorage when that copy is complete.
//
// localStorage holds them under one key, so a write of it is whole or not at all, as
//   tilepaint-unstored <format> <sequence> <check>\n<files as JSON>
// where the check is a hash of the JSON and each file is {path, base, mtime, data}: base is the
// time of the copy of it the store had when it was left (null for none), data its bytes in
// base64 (null for a file removed). A file is put back only where the store still has that
// base, so an old copy never goes over a newer save.

Module.tilepaintStore = {
    // The game's data folder in the page's file system; its preferences are kept there too.
    folder: '/data',
    // Why loading failed (no IndexedDB, private mode), or empty. Then this run never writes the
    // store, which would remove the progress it could not load.
    loadProblem: '',
    loaded: false,
    // Lines for the game's log about the start: what was put back from localStorage, or why not.
    notes: [],
    // Each file as IndexedDB last had it, path -> {node, mtime}: as loaded, then as each
    // completed copy took it.
    kept: {},
    // The files this page left in localStorage (or put back from there), {sequence, mtimes:
    // path -> mtime or null, after: the copies started before}, until a completed copy has
    // them all: one that took them at those times, or one started after they were left.
    unstored: null,
    copiesStarted: 0,
    // Files came back from localStorage that IndexedDB lacks: the game copies at once.
    putBack: false,

    unstoredKey: 'tilepaint-unstored',
    unstoredFormat: 1,

    problemOf: function(error) { return error ? String(error.message || error) : ''; },

    // Every file under the folder, path -> {node, mtime}: a file written again is a new node (the
    // game renames a new file over the old one) or has a new time.
    scan: function() {
        var files = {};
        var folders = [Module.tilepaintStore.folder];
        while (folders.length) {
            var folder = folders.pop();
            FS.readdir(folder).forEach(function(name) {
                if (name === '.' || name === '..') {
                    return;
                }
                var path = folder + '/' + name;
                var stat = FS.stat(path);
                if (FS.isDir(stat.mode)) {
                    folders.push(path);
                } else if (FS.isFile(stat.mode)) {
                    files[path] = {node: stat.ino, mtime: stat.mtime.getTime()};
                }
            });
        }
        return files;
    },

    // Copies the folder to IndexedDB; done(problem) afterwards, problem empty when it was kept.
    // The game starts one only when the one before has ended.
    copy: function(done) {
        var store = Module.tilepaintStore;
        if (store.loadProblem) {
            done('the store did not load: ' + store.loadProblem);
            return;
        }
        var taken = store.scan();
        var number = ++store.copiesStarted;
        var finish = function(problem) {
            if (!problem) {
                store.kept = taken;
                store.dropUnstoredOnceKept(number);
            }
            done(problem);
        };
        try {
            FS.syncfs(false, function(error) { finish(store.problemOf(error)); });
        } catch (error) {
            finish(store.problemOf(error));
        }
    },

    // After copy number `copied` completed.
    dropUnstoredOnceKept: function(copied) {
        var store = Module.tilepaintStore;
        var unstored = store.unstored;
        if (!unstored) {
            return;
        }
        var allKept = Object.keys(unstored.mtimes).every(function(path) {
            var kept = store.kept[path];
            return (kept ? kept.mtime : null) === unstored.mtimes[path];
        });
        if (!allKept && copied <= unstored.after) {
            return;
        }
        store.unstored = null;
        try {
            // Another page of the game may have left newer files there since.
            var left = store.readUnstored();
            if (left && left.sequence === unstored.sequence) {
                localStorage.removeItem(store.unstoredKey);
            }
        } catch (error) {
            // A copy that cannot be read is dropped by the next start, which says why.
        }
    },

    checkOf: function(text) {
        // FNV-1a over the UTF-16 code units: it finds a cut or changed text, nothing more.
        var hash = 0x811c9dc5;
        for (var i = 0; i < text.length; ++i) {
            hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193) >>> 0;
        }
        return hash;
    },

    // What localStorage holds, {sequence, files}, or null for nothing. Throws an Error that says
    // what is wrong with a copy that is not whole or not the game's, and the browser's own when
    // localStorage cannot be read.
    readUnstored: function() {
        return Module.tilepaintStore.parseUnstored(
            localStorage.getItem(Module.tilepaintStore.unstoredKey));
    },

    parseUnstored: function(text) {
        var store = Module.tilepaintStore;
        if (text === null) {
            return null;
        }
        var lineEnd = text.indexOf('\n');
        var header = text.slice(0, lineEnd).split(' ');
        var json = text.slice(lineEnd + 1);
        if (lineEnd < 0 || header.length !== 4 || header[0] !== store.unstoredKey ||
            Number(header[1]) !== store.unstoredFormat) {
            throw new Error('it is not a copy this game left');
        }
        if (Number(header[3]) !== store.checkOf(json)) {
            throw new Error('it is not whole: its check does not match');
        }
        var files = JSON.parse(json);
        var inFolder = function(path) {
            return typeof path === 'string' && path.startsWith(store.folder + '/') &&
                path.split('/').indexOf('..') < 0;
        };
        var time = function(value) { return typeof value === 'number' && isFinite(value); };
        if (!Array.isArray(files) || !files.every(function(file) {
                return file && inFolder(file.path) && time(file.mtime) &&
                    (file.base === null || time(file.base)) &&
                    (file.data === null || typeof file.data === 'string');
            })) {
            throw new Error('its list of files is not one the game writes');
        }
        return {sequence: Number(header[2]), files: files};
    },

    // Called each time the page is hidden, once the game's pause has saved: leaves the files
    // changed since the last completed copy in localStorage, where the next start finds them.
    keepUnstored: function() {
        var store = Module.tilepaintStore;
        if (!store.loaded) {
            return;
        }
        var now = store.scan();
        var files = [];
        var mtimes = {};
        var baseOf = function(path) { return store.kept[path] ? store.kept[path].mtime : null; };
        Object.keys(now).forEach(function(path) {
            var kept = store.kept[path];
            if (kept && kept.node === now[path].node && kept.mtime === now[path].mtime) {
                return;
            }
            files.push({
                path: path,
                base: baseOf(path),
                mtime: now[path].mtime,
                data: store.toBase64(FS.readFile(path)),
            });
            mtimes[path] = now[path].mtime;
        });
        Object.keys(store.kept).forEach(function(path) {
            if (!now[path]) {
                files.push({path: path, base: baseOf(path), mtime: 0, data: null});
                mtimes[path] = null;
            }
        });
        if (!files.length) {
            return;
        }
        try {
            var left = null;
            try {
                left = store.readUnstored();
            } catch (error) {
                // A damaged copy is written over.
            }
            var sequence = (left ? left.sequence : 0) + 1;
            var json = JSON.stringify(files);
            localStorage.setItem(store.unstoredKey, [
                store.unstoredKey, store.unstoredFormat, sequence, store.checkOf(json)
            ].join(' ') + '\n' + json);
            store.unstored = {sequence: sequence, mtimes: mtimes, after: store.copiesStarted};
        } catch (error) {
            // Full, or no localStorage here: the copy to IndexedDB the pause began still runs,
            // and a page that stays until it completes loses nothing.
            console.warn(
                'tilepaint: ' + files.length + ' changed file(s) could not be left in ' +
                'localStorage (' + store.problemOf(error) + '); only the copy to ' +
                'IndexedDB that runs keeps them');
        }
    },

    // Once IndexedDB has loaded: puts back from localStorage the files the store has not had
    // since they were left there, for the game to copy to IndexedDB as it starts.
    putBackUnstored: function() {
        var store = Module.tilepaintStore;
        var text;
        try {
            text = localStorage.getItem(store.unstoredKey);
        } catch (error) {
            store.notes.push(
                'localStorage cannot be read here (' + store.problemOf(error) +
                '): only IndexedDB keeps progress');
            return;
        }
        var left;
        try {
            left = store.parseUnstored(text);
        } catch (error) {
            store.notes.push(
                'did not put back the progress left in localStorage when the page ' +
                'last went: it is damaged (' + store.problemOf(error) + ')');
            try {
                localStorage.removeItem(store.unstoredKey);
            } catch (ignored) {
                // Then it is read, and said, again next time.
            }
            return;
        }
        if (!left) {
            return;
        }
        var putBack = [];
        var mtimes = {};
        left.files.forEach(function(file) {
            var kept = store.kept[file.path];
            var mtime = kept ? kept.mtime : null;
            if (mtime === (file.data === null ? null : file.mtime)) {
                return;  // the store had it after all
            }
            if (mtime !== file.base) {
                store.notes.push(
                    'did not put back ' + file.path + ' from localStorage: the ' +
                    'store has a newer one');
                return;
            }
            if (file.data === null) {
                FS.unlink(file.path);
            } else {
                FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
                FS.writeFile(file.path, store.fromBase64(file.data));
                FS.utime(file.path, file.mtime, file.mtime);
            }
            putBack.push(file.path);
            mtimes[file.path] = file.data === null ? null : file.mtime;
        });
        store.unstored = {sequence: left.sequence, mtimes: mtimes, after: store.copiesStarted};
        if (!putBack.length) {
            store.dropUnstoredOnceKept(store.copiesStarted);
            return;
        }
        store.notes.push(
            'put back ' + putBack.length + ' file(s) the browser\'s store had not ' +
            'kept when the page last went: ' + putBack.join(', '));
        store.putBack = true;
    },

    toBase64: function(bytes) {
        var text = '';
        for (var at = 0; at < bytes.length; at += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
        }
        return btoa(text);
    },

    fromBase64: function(text) {
        var binary = atob(text);
        var bytes = new Uint8Array(binary.length);
        for (var i = 0; i < binary.length; ++i) {
            bytes[i] = binary.charCodeAt(i);
        }
        return bytes;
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
        if (!store.loadProblem) {
            store.loaded = true;
            store.kept = store.scan();
            try {
                store.putBackUnstored();
            } catch (error) {
                store.notes.push(
                    'could not put back the progress left in localStorage: ' +
                    store.problemOf(error));
            }
        }
        removeRunDependency('tilepaint-store');
    });
});
