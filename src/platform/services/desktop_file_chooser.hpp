#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/file_chooser.hpp"

namespace platform {

// Asks the desktop's file chooser (org.freedesktop.portal.FileChooser's OpenFile on the session
// bus) for images. Nothing waits: open() sends the question and poll() takes what has come. A
// session bus or portal that cannot ask leaves it failed(), with one log line, so the caller can
// tell the player another way.
class DesktopFileChooser : public FileChooser {
public:
    explicit DesktopFileChooser(Log& log);
    DesktopFileChooser(const DesktopFileChooser&) = delete;
    DesktopFileChooser& operator=(const DesktopFileChooser&) = delete;
    ~DesktopFileChooser() override;

    // Opens the chooser with this title, for one or more image files. False, asking nothing,
    // without a session bus or while a chooser is open.
    bool open(const std::string& title) override;
    // The paths of the files the player chose, once they have answered (none when they
    // cancelled); empty meanwhile.
    std::vector<std::string> poll() override;
    bool asking() const override;
    // The portal could not be asked, or did not answer the question.
    bool failed() const override { return failed_; }

private:
    struct Bus;
    void fail(const std::string& why);

    Log& log_;
    std::unique_ptr<Bus> bus_;
    bool failed_ = false;
};

// The path a file:// URI names, its %XX escapes decoded; "" for any other URI.
std::string pathOfFileUri(const std::string& uri);

}  // namespace platform
