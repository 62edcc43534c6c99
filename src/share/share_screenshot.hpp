#pragma once

#include <exception>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

// Captures the upper nine tenths of the screen, shows it in the share panel, writes it as a PNG
// file in the data folder (named by the local date and time, "-2", "-3"... after it for later
// captures in the same second) and hands it to the system's share: an Android send intent through
// the bridge (on the desktop the bridge copies it into the pictures folder and opens it). Works
// on GameUi's control panel, share panel and screenshot picture.
class ShareScreenShot : public platform::ComponentOf<ShareScreenShot> {
public:
    // The text after the two leading spaces of the share text.
    std::string AndroidUrl;
    // What the share request carries as its subject.
    std::string subject = "Your game name";
    // A text element that tells the player where a share went or that a capture failed;
    // optional. It hides itself after noticeSeconds.
    platform::ObjectRef notice;
    float noticeSeconds = 3;

    static platform::Ref<ShareScreenShot> instance;

    // Bound to the capture control: hides the control panel and, unless a capture is under
    // way, starts one.
    void TakeScreenShot();
    // The capture routine: waits for the end of this frame, then reads the drawn screen.
    platform::Routine ShareScreenshot();
    // Bound to the share panel's back control.
    void clickOnBackButton();
    // Bound to the share panel's share control.
    void ShareMethode();

    bool processing() const { return isProcessing; }
    // The last screenshot file written in this scene; empty before the first.
    const std::string& lastDestination() const { return destination; }

private:
    void awake() override;
    void update() override;
    void finishCapture();
    void captureFailed(const std::exception& error);
    void showControlPanel();
    void tell(const std::string& message);

    bool isProcessing = false;
    float width = 0;
    float height = 0;
    float offsetX = 0;
    float offsetY = 0;
    std::string destination;
    double noticeHidesAt_ = 0;
    std::string lastStamp_;    // the date and time in the name of the last file written
    int capturesInStamp_ = 0;  // files written under that stamp
};
