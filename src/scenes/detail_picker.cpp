/*
 * Asks about one queued image at a time. offer adds to waiting_, and askNext takes images off its
 * front until one yields a picture at some detail; that image then sits in asking_ while the panel
 * shows. Choose hands it to import with the chosen detail, Cancel drops it, and both end in
 * askNext. A filled asking_ marks an open question, so offer starts a new round only without one.
 */
#include "scenes/detail_picker.hpp"

#include <string>
#include <utility>

#include "catalogue/create_ui.hpp"
#include "conversion/photo_decoding.hpp"
#include "conversion/picture_from_photo.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/texture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_image.hpp"

void DetailPicker::offer(std::filesystem::path file) {
    waiting_.push_back(std::move(file));
    if (!asking_) {
        askNext();
    }
}

void DetailPicker::askNext() {
    asking_.reset();
    panel->setActive(false);
    while (!waiting_.empty()) {
        std::filesystem::path file = std::move(waiting_.front());
        waiting_.pop_front();
        bool any = false;
        try {
            // Scaled down once: each preview comes out as the whole photo would give it.
            const platform::PixelBuffer working = workingCopy(decodePhoto(file).image);
            for (std::size_t k = 0; k < kOfferedDetails.size(); ++k) {
                // Each detail has its own try, so a PhotoError at one disables just that option.
                // One from decoding or scaling ends the attempt for the whole image.
                try {
                    const PicturePair picture = makePictureFromPhoto(working, kOfferedDetails[k]);
                    showOption(k, &picture);
                    any = true;
                } catch (const PhotoError&) {
                    showOption(k, nullptr);
                }
            }
        } catch (const PhotoError&) {
            any = false;
        }
        if (any) {
            asking_ = std::move(file);
            panel->setActive(true);
            return;
        }
        // The import says why in its own words.
        if (import) {
            import(file, kDefaultDetail);
        }
    }
}

void DetailPicker::showOption(std::size_t k, const PicturePair* picture) {
    // The options start at the card's third child, so option 1 is child 3. Changing what comes
    // before them on the card shifts every index here.
    platform::SceneObject& button = *panel->child(0)->child(2 + k);
    platform::UiImage& preview = button.child(0)->component<platform::UiImage>();
    button.component<platform::Button>().interactable = picture != nullptr;
    Option& option = options_.at(k);
    if (picture == nullptr) {
        option = {};
        preview.sprite = nullptr;
        return;
    }
    option = {true, picture->coloured.width, picture->coloured.height,
              static_cast<int>(picture->palette.size()), picture->tileCount};
    auto texture = std::make_shared<platform::Texture>(1, 1, platform::TextureFormat::RGB24);
    texture->loadImage(platform::encodePng(picture->coloured, platform::PngEffort::Fast));
    preview.sprite = platform::Sprite::wholeOf(std::move(texture));
}

void DetailPicker::Choose(int option) {
    // A negative option becomes a huge size_t, so the range check below rejects it too.
    const auto k = static_cast<std::size_t>(option);
    if (!asking_ || k >= options_.size() || !options_[k].available) {
        return;
    }
    // A copy, so the path stays valid even if asking_ changes during the import.
    const std::filesystem::path file = *asking_;
    if (import) {
        import(file, kOfferedDetails[k]);
    }
    askNext();
}

void DetailPicker::Cancel() {
    askNext();
}

nlohmann::json DetailPicker::state() const {
    nlohmann::json options = nlohmann::json::array();
    for (std::size_t k = 0; k < options_.size(); ++k) {
        const Option& option = options_[k];
        options.push_back({{"detail", kOfferedDetails[k]},
                           {"available", asking_ && option.available},
                           {"size", {option.width, option.height}},
                           {"colours", option.colours},
                           {"tiles", option.tiles}});
    }
    // options_ can still hold an earlier image's results when nothing is asked, so an empty list
    // is reported then.
    return {{"asking", asking_ ? nlohmann::json(asking_->string()) : nlohmann::json(nullptr)},
            {"shown", panel && panel->activeInHierarchy()},
            {"waiting", waiting_.size()},
            {"options", asking_ ? std::move(options) : nlohmann::json::array()}};
}

platform::Ref<DetailPicker> keptDetailPicker() {
    if (!CreateUI::o) {
        return nullptr;
    }
    return CreateUI::o->sceneObject().getComponent<DetailPicker>();
}
