/*
 * At most one copy runs at a time: requests made meanwhile collapse into one flag, which copied()
 * turns into a single further copy. Three writes during a copy therefore cost one more copy, not
 * three.
 */
#include "platform/services/web_store.hpp"

namespace platform {

WebStore::WebStore(WebBridge& bridge, Files& files, Log& log, const StoreLoad& load)
    : bridge_(bridge),
      files_(files),
      log_(log),
      loaded_(load.problem.empty()),
      self_(std::make_shared<WebStore*>(this)) {
    for (const std::string& note : load.notes) {
        log_.write(note);
    }
    if (!loaded_) {
        log_.write("progress not loaded from the browser's store, and this run's not kept there: " +
                   load.problem);
        files_.markStoreFailed();
        return;
    }
    files_.onWritten([this] { copy(); });
    if (load.putBack) {
        copy();
    }
}

WebStore::~WebStore() {
    // The write handler captures this, so it is removed before the object goes.
    files_.onWritten({});
    *self_ = nullptr;
}

void WebStore::copy() {
    if (!loaded_) {
        return;
    }
    if (running_) {
        due_ = true;
        return;
    }
    // Both flags are set before the bridge is called, since it may answer within the call.
    running_ = true;
    due_ = false;
    bridge_.copyToStore([self = self_](const std::string& problem) {
        if (*self != nullptr) {
            (*self)->copied(problem);
        }
    });
}

void WebStore::copied(const std::string& problem) {
    running_ = false;
    if (!problem.empty()) {
        log_.write("progress not kept in the browser's store: " + problem);
        files_.markStoreFailed();
    }
    // running_ is already false here, so copy() starts at once; a refused copy does not cancel the
    // one due.
    if (due_) {
        copy();
    }
}

}  // namespace platform
