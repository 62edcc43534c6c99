#pragma once

namespace platform {

// The end of a frame for a cache whose entries carry a `used` mark: entries the frame did not
// use are dropped, the others unmarked for the next frame.
template <class Map>
void dropUnused(Map& entries) {
    for (auto at = entries.begin(); at != entries.end();) {
        if (!at->second.used) {
            at = entries.erase(at);
            continue;
        }
        at->second.used = false;
        ++at;
    }
}

}  // namespace platform
