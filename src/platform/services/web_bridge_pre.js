// Runs before the game starts (linked with --pre-js, after web_store_pre.js): the page's hiding
// and showing reach the game as its pause, and the player's images reach it as dropped files.

(function() {
var tell = function(hidden) {
    if (runtimeInitialized && Module['_tilepaint_page_visibility']) {
        Module['_tilepaint_page_visibility'](hidden ? 1 : 0);
    }
};
// A hidden page may be ended before IndexedDB has the pause's save: what it lacks goes to
// localStorage at once as well.
var hide = function() {
    tell(true);
    Module.tilepaintStore.keepUnstored();
};
document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') {
        hide();
    } else {
        tell(false);
    }
});
window.addEventListener('pagehide', hide);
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
