#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Log;

// The system's way for the player to pick image files: the desktop portal's chooser, or the
// browser page's file input. Nothing waits: open() asks and poll() takes what has come.
class FileChooser {
public:
    virtual ~FileChooser() = default;

    // Asks for one or more image files under this title. False, asking nothing, where no chooser
    // opens or while one is open.
    virtual bool open(const std::string& title) = 0;
    // The paths of the files the player chose, once they have answered; empty meanwhile.
    virtual std::vector<std::string> poll() = 0;
    virtual bool asking() const = 0;
    // The chooser could not be asked, or did not answer the question.
    virtual bool failed() const = 0;
};

// This build's chooser: the portal's on the desktop; in a browser the page's file input, whose
// files arrive as files dropped on the window.
std::unique_ptr<FileChooser> makeFileChooser(Log& log);

}  // namespace platform
