#pragma once

#include <memory>
#include <string>

#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "platform/services/web_bridge.hpp"

namespace platform {

// Keeps the browser's store (IndexedDB) up with the data folder, which the page loaded from it
// before the game started: every write that reached the folder starts a copy to the store, and
// writes made while a copy runs are carried by one more copy after it, so the store never lags
// behind a finished save for longer than two copies. A copy the store refuses (quota, private
// mode, no IndexedDB) is logged and marks the saves as failing, which the game shows as its
// "progress could not be saved" notice; the files stay in the folder, and the next write tries
// the store again.
class WebStore {
public:
    // Starts following the folder's writes. The page and the files outlive the store.
    // load says how the page loaded the folder from the store before the start. Where it could
    // not, the store is never written in this run, since a copy of the folder as it is would
    // remove from the store the progress that did not load, and the saves are failing from the
    // start. Its notes go to the log; files put back that the store lacks are copied at once.
    WebStore(WebBridge& bridge, Files& files, Log& log, const StoreLoad& load = {});
    WebStore(const WebStore&) = delete;
    WebStore& operator=(const WebStore&) = delete;
    ~WebStore();

    // Copies now (or after the copy that runs): what changed beside the data folder's own writes
    // (the preferences) when the game pauses.
    void copy();
    // No copy runs and none is due: everything written so far is in the store, or was refused.
    bool settled() const { return !running_ && !due_; }

private:
    void copied(const std::string& problem);

    WebBridge& bridge_;
    Files& files_;
    Log& log_;
    bool running_ = false;
    bool due_ = false;
    bool loaded_;
    // Cleared when the store goes, so a copy that finishes after it is not answered.
    std::shared_ptr<WebStore*> self_;
};

}  // namespace platform
