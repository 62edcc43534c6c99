// Installs the page's service worker once the game has started, so its first copy of the
// game's files comes from what this visit already loaded; tells it to forget those files when
// the page could not start from them.
'use strict';

(function() {
if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return;
}
const startedBefore = Module.onRuntimeInitialized;
Module.onRuntimeInitialized = function() {
    if (startedBefore) {
        startedBefore();
    }
    navigator.serviceWorker.register('service-worker.js')
        .catch(function(error) { console.warn('tilepaint will not start offline: ' + error); });
};
// The page says what went wrong; the worker drops its copy, so the reload the page asks for
// fetches every file again.
function forget() {
    if (navigator.serviceWorker.controller) {
        navigator.serviceWorker.controller.postMessage('forget');
    }
}
const abortBefore = Module.onAbort;
Module.onAbort = function(what) {
    forget();
    if (abortBefore) {
        abortBefore(what);
    }
};
window.addEventListener('error', forget);
})();
