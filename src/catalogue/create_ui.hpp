#pragma once

#include <array>
#include <vector>

#include "catalogue/held_sprite.hpp"
#include "catalogue/thumbnail_keeper.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vec.hpp"
#include "platform/image/sprite.hpp"
#include "store/category.hpp"
#include "store/own_pictures.hpp"
#include "store/picture_progress.hpp"

// The menu's controller. The first one of a run survives every scene load and keeps the
// category flags, the sprite arrays, the grids of picture buttons and the batch scheduler; a
// menu scene loaded later shows it again and removes its own new controller.
//
// Its object's child 0 is the catalogue and child 1 the loading overlay; the colouring scene
// hides both. The scene sets up the fields marked (scene).
//
// The sprite arrays keep their pictures indexed; a thumbnail is a texture only while its button
// is in or near view (see ThumbnailKeeper), a coloured image only while its picture is open.
class CreateUI : public platform::ComponentOf<CreateUI> {
public:
    platform::ObjectRef buttonPrefab;  // (scene) template of one picture button
    std::vector<HeldSprite> coloredSprites;
    std::vector<HeldSprite> grayScaleSprites;
    std::vector<platform::SpritePtr> defaultGraySprites;  // (scene)
    std::vector<HeldSprite> coloredSprites1;
    std::vector<HeldSprite> grayScaleSprites1;
    std::vector<HeldSprite> coloredSprites2;
    std::vector<HeldSprite> grayScaleSprites2;
    std::vector<HeldSprite> coloredSprites3;
    std::vector<HeldSprite> grayScaleSprites3;
    std::vector<HeldSprite> coloredSprites4;  // the own pictures, "Mine"
    std::vector<HeldSprite> grayScaleSprites4;
    platform::ObjectRef content;   // (scene) scroll contents of categories 1 to 4
    platform::ObjectRef content1;  // (scene)
    platform::ObjectRef content2;  // (scene)
    platform::ObjectRef content3;  // (scene)
    platform::ObjectRef content4;  // (scene) the own pictures
    static platform::Ref<CreateUI> o;
    // The next button's place in each category's content, so that every category continues
    // its own grid whatever the others laid out in between (entry c - 1 for category c).
    std::array<platform::Vec3, kMenuCategoryCount> positionToCreate{};
    std::vector<platform::ObjectRef> btn;  // (scene) the category buttons
    bool one = false;
    bool two = false;
    bool three = false;
    bool four = false;
    bool mine = false;
    std::vector<platform::ObjectRef> scrollview;  // (scene)
    static int a;                                 // 1 once the run's start-up block has run
    std::vector<platform::SpritePtr> sp_btn;      // (scene) 2b current, 2b + 1 not, button b
    platform::ObjectRef loading_screen;           // (scene)
    std::vector<platform::SpritePtr> bgSprite;    // (scene)
    platform::ObjectRef saveNotice;               // (scene) says that progress could not be saved
    platform::ObjectRef mineEmpty;     // (scene) how to add a picture, while there is none
    platform::ObjectRef deletePrompt;  // (scene) asks before an own picture is deleted
    // The own pictures the Mine catalogue shows, newest first: entry n is picture n.
    std::vector<OwnPicture> minePictures;

    void first_cata();
    void second_cata();
    void third_cata();
    void four_cata();
    // Shows the own pictures, read again from the data folder.
    void mine_cata();
    // Reads the own pictures again and lays them out anew: after an import or a delete.
    void reloadMine();
    // A picture was added: the Mine catalogue, when it shows in the menu, lays it out at once,
    // else as soon as the menu shows it again.
    void ownPicturesChanged();
    // A long press on own picture n: asks whether to delete it.
    void askDelete(int n);
    // The prompt's answers: delete the picture asked about (its images, save file and order
    // file) or keep it.
    void DeleteConfirmed();
    void DeleteCancelled();
    // Hands picture n of the current category to the colouring scene and loads it.
    void PlayLevel(int n);
    // Opens the store page of the menu's rate target and stops the rate prompt.
    void RateUs();
    // Opens the publisher's store page.
    void MoreGames();

    // The batch scheduler: every 0.5 s it starts the loader of the current category's next
    // batch when one is due.
    platform::Routine check_prefabs();
    // The loaders, one per category and batch.
    platform::Routine loadTopSaveImages();
    platform::Routine loadTopSaveImages1();
    platform::Routine loadTopSaveImages2();
    platform::Routine loadSaveImages();
    platform::Routine loadSaveImages1();
    platform::Routine loadSaveImages2();
    platform::Routine loadSaveImages200();
    platform::Routine loadSaveImages2001();
    platform::Routine loadSaveImages2002();

    CategoryFlags flags() const { return {one, two, three, four, mine}; }
    // The content, coloured array and grey array of category c (1 to 5).
    platform::ObjectRef& contentOf(int c);
    std::vector<HeldSprite>& coloredOf(int c);
    std::vector<HeldSprite>& grayOf(int c);
    // How far each picture of category c is coloured, entry n for picture n, as counted when
    // its batch loaded and again whenever the picture is left.
    const std::vector<PictureProgress>& progressOf(int c) const;
    // Keeps picture n's progress and shows it on its button once the button is laid out.
    void showProgress(int c, int n, const PictureProgress& progress);
    // Gives the buttons in or near the current category's view their thumbnails and lets the
    // others' textures go.
    void keepThumbnails();
    // Tells the player on screen, the first time in a run, that progress could not be saved:
    // a save failed, or the data folder took no files and the game keeps them in memory.
    void showSaveProblem();

private:
    void start() override;
    void update() override;
    void showCategory(int c);
    // The loader of batch b (1 to 3) of category c.
    platform::Routine loadBatch(int c, int batch);
    // Lays out batch b of category c, the batch its loader has just filled.
    platform::Routine Create(int c, int batch);

    platform::Routine loadDailyImages();
    platform::Routine loadDailyImages1();
    platform::Routine loadDailyImages2();
    // Every frame that runs, after the per-frame step (so after the scroll views moved),
    // keepThumbnails; it asks for no frame itself.
    platform::Routine keepThumbnailsEveryFrame();

    // Places pictures first to last of category c's content, three to a row, from its creation
    // point on, each a copy of the button template.
    void layOut(int c, int first, int last);

    std::array<std::vector<PictureProgress>, kMenuCategoryCount> progress_;
    int deleteAsked_ = -1;    // the own picture the delete prompt asks about
    bool mineStale_ = false;  // own pictures were added since the Mine catalogue was laid out
    bool backArmed_ = true;   // the back key has been up since the menu was last shown
    bool saveProblemShown_ = false;
    ThumbnailKeeper keeper_;
};
