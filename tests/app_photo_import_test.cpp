/*
 * Generates image files, hands them to the program by script or command line, and compares what it
 * reports in its dumped state and log with what it leaves on disk: the index mine.json and a pair
 * of PNGs for each picture. Good images are checked for size, colours and numbering. The tests of
 * bad input, kills and a full disk check that the index and the stored pictures stay whole.
 * Several tests keep one child open over many imports, so its picture numbers run on from one to
 * the next, and they close its input before waiting for its exit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "colouring/palette.hpp"
#include "platform/image/png_codec.hpp"
#include "support/child_process.hpp"
#include "support/data_folder_fixture.hpp"
#include "support/photo_fixtures.hpp"
#include "support/script_dump.hpp"

// The real program makes pictures of its own from image files given with --import and by the
// script's import line, and refuses every bad one with its reason, storing nothing.

namespace {

namespace fs = std::filesystem;

// Looks for a substring, so a caller can give just the telling part of a log line; an empty log
// gives false.
bool logged(const nlohmann::json& state, const std::string& part) {
    for (const nlohmann::json& line : state["log"]) {
        if (line.get<std::string>().find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The prefix takes in the index mine.json as well as the PNGs, so comparing two of these sets also
// shows an index that came or went. A missing folder counts as empty, since directory_iterator
// would throw on it.
std::set<std::string> ownPictureFiles(const fs::path& data) {
    std::set<std::string> names;
    if (!fs::is_directory(data)) {
        return names;
    }
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("mine")) {
            names.insert(name);
        }
    }
    return names;
}

// Asks for three channels, which pixelAt relies on for its stride of three bytes a pixel.
platform::PixelBuffer decodedFile(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = readBytes(file);
    return platform::decodePng(bytes, 3);
}

const std::uint8_t* pixelAt(const platform::PixelBuffer& image, int x, int y) {
    // The cast comes first so that the product is worked out in size_t. In an image 64 wide, pixel
    // (2, 1) starts at byte (64 + 2) * 3 = 198. The pointer is good only while the buffer lives.
    return &image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 3];
}

platform::Color colourAt(const platform::PixelBuffer& image, int x, int y) {
    const std::uint8_t* p = pixelAt(image, x, y);
    // A byte of 255 gives exactly 1.0f, so white can be compared with == against {1, 1, 1, 1}. The
    // decoded image has no alpha, hence the fixed 1.
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

class PhotoImportTest : public DataFolderFixture {
protected:
    PhotoImportTest() : DataFolderFixture("tilepaint-photo-import"), photos_(folder_ / "photos") {
        fs::create_directories(photos_);
    }

    fs::path photo(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path file = photos_ / name;
        writeBytes(file, bytes);
        return file;
    }

    // The dash makes the program read its script from standard input, which is how the tests feed
    // it commands while it runs. Extra options go after the fixed ones in the order given.
    std::vector<std::string> arguments(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> all{"--headless", "--data-dir", data_.string(), "--script", "-"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    // Each call writes to a new file, state0.json, state1.json and so on, so an older dump cannot
    // pass for the new one. Callers assert that the result is not null before reading it.
    nlohmann::json dump(ChildProcess& game, const std::string& commands) {
        return dumpAfter(game, dumps_ / ("state" + std::to_string(dumps_made_++) + ".json"),
                         commands);
    }

    // Reads the file afresh on each call. A missing or half-written index makes parse throw, which
    // fails the test; the kill test leans on this.
    nlohmann::json index() const {
        return nlohmann::json::parse(std::ifstream(data_ / "mine.json"));
    }

    // The stored pair of picture `number` is in the bundled pictures' format, the grey image's
    // tiles where the coloured image's are, and the game reads back exactly its colours.
    void expectWellFormedPair(int number, int width, int height) {
        // Picture 3, for example, is mine-3.png in colour and mine-3-3.png in grey.
        const fs::path colouredFile = data_ / ("mine-" + std::to_string(number) + ".png");
        const fs::path greyFile =
            data_ / ("mine-" + std::to_string(number) + "-" + std::to_string(number) + ".png");
        for (const fs::path& file : {colouredFile, greyFile}) {
            const std::vector<std::uint8_t> bytes = readBytes(file);
            // Byte 25 of a PNG is the colour type: 8 bytes of signature, 8 of chunk length and
            // type, 4 each of width and height and 1 of bit depth come before it. Type 3 means
            // indexed colour.
            ASSERT_GT(bytes.size(), 26u) << file;
            EXPECT_EQ(bytes[25], 3) << file << " is not an indexed PNG";
        }
        const platform::PixelBuffer coloured = decodedFile(colouredFile);
        const platform::PixelBuffer grey = decodedFile(greyFile);
        ASSERT_EQ(coloured.width, width);
        ASSERT_EQ(coloured.height, height);
        ASSERT_EQ(grey.width, width);
        ASSERT_EQ(grey.height, height);
        // The lookup turns the rows upside down for buildPalette: in a picture 48 high, its y of 0
        // reads decoded row 47.
        const std::vector<platform::Color> palette = buildPalette(
            width, height, [&](int x, int y) { return colourAt(coloured, x, height - 1 - y); });
        EXPECT_GE(palette.size(), 1u);
        EXPECT_LE(palette.size(), 24u);
        std::set<std::uint32_t> distinct;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const platform::Color c = colourAt(coloured, x, y);
                const platform::Color g = colourAt(grey, x, y);
                // What the game does not take for a tile has to be pure white in both images, or
                // the pair would disagree about where the tiles are.
                if (!isTilePixel(c)) {
                    EXPECT_EQ(c, (platform::Color{1, 1, 1, 1})) << "background not white";
                    EXPECT_EQ(g, (platform::Color{1, 1, 1, 1})) << "grey tile on background";
                    continue;
                }
                const std::uint8_t* p = pixelAt(coloured, x, y);
                // Packs the exact bytes into one number, so (200, 30, 30) becomes 0xC81E1E. No
                // tolerance is applied here, unlike in the palette it is compared with below.
                distinct.insert(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
                EXPECT_NE(g, (platform::Color{1, 1, 1, 1}))
                    << "a tile starts white at " << x << ", " << y;
                // A grey too close to the tile's own colour would pass for a tile already filled
                // in.
                EXPECT_FALSE(matchesWithinTolerance(g, c)) << "a tile starts coloured";
                EXPECT_EQ(g.r, g.g);
                EXPECT_EQ(g.g, g.b);
            }
        }
        // Two stored colours within the game's tolerance would share one palette entry, leaving
        // the palette smaller than the set of exact colours.
        EXPECT_EQ(distinct.size(), palette.size()) << "the game joins colours the picture keeps";
    }

    fs::path photos_;
    int dumps_made_ = 0;
};

// Red must lead both other channels by more than 0.25, about 64 steps of 255, so greys and
// near-greys fail. (200, 30, 30) passes with 0.78 against 0.12 + 0.25.
bool reddish(platform::Color c) {
    return c.r > c.g + 0.25f && c.r > c.b + 0.25f;
}
bool bluish(platform::Color c) {
    return c.b > c.r + 0.25f && c.b > c.g + 0.25f;
}

// A good image, how it is imported and what its picture must show.
struct GoodImage {
    std::string name;
    // A function rather than the bytes, so each image is built only when the loop reaches it.
    std::function<std::vector<std::uint8_t>()> bytes;
    // Appended straight to the path, so a value brings its own leading space, as in " 32".
    std::string detailWords;  // after the file on the import line ("" for the default)
    int width;
    int height;
    std::string note;  // part of the note the log and the snapshot give, or ""
    std::function<void(const platform::PixelBuffer& coloured)> check;
};

TEST_F(PhotoImportTest, EveryGoodImageBecomesAPictureOfItsOwn) {
    const std::vector<GoodImage> images{
        // A landscape phone photo stored sideways: turned a quarter clockwise, the sun in the
        // left of the sky comes to the top right.
        {"rotated.jpg",
         [] { return withExifOrientation(jpegBytes(photoLikeImage(320, 240)), 6, true); }, "", 48,
         64, "",
         [](const platform::PixelBuffer& c) {
             // In the upright 320 x 240 photo the sun is near (80, 80). A clockwise quarter turn
             // takes it to about (160, 80) of 240 x 320, and the scale of 1/5 to (32, 16). The
             // second point, (16, 16), is where it would land if the image were mirrored as well.
             EXPECT_TRUE(reddish(colourAt(c, 32, 16)));
             EXPECT_FALSE(reddish(colourAt(c, 16, 16)));
         }},
        // Turned a quarter anticlockwise (little-endian EXIF): the sun comes to the bottom left.
        {"anticlockwise.jpg",
         [] { return withExifOrientation(jpegBytes(photoLikeImage(320, 240)), 8, false); }, " 32",
         24, 32, "",
         [](const platform::PixelBuffer& c) {
             // The opposite turn takes (80, 80) to about (80, 240) of 240 x 320, which at a scale
             // of 1/10 is (8, 24).
             EXPECT_TRUE(reddish(colourAt(c, 8, 24)));
             EXPECT_FALSE(reddish(colourAt(c, 8, 8)));
         }},
        {"upright.jpg", [] { return jpegBytes(photoLikeImage(320, 240)); }, " 128", 128, 96, "",
         [](const platform::PixelBuffer& c) { EXPECT_TRUE(reddish(colourAt(c, 32, 32))); }},
        // A blue disc on a transparent ground: the ground is background, the disc tiles.
        {"disc.png",
         [] {
             return platform::encodePng(paintedImage(100, 50, [](int x, int y) {
                 const int dx = x - 50;
                 const int dy = y - 25;
                 // The radius is 20 pixels (20 * 20 = 400) around (50, 25). At 64 x 32 that
                 // becomes about 12.8 around (32, 16), so the two points checked near the corners
                 // lie well outside it.
                 return dx * dx + dy * dy < 400 ? rgba(30, 40, 200, 255) : rgba(0, 0, 0, 0);
             }));
         },
         "", 64, 32, "",
         [](const platform::PixelBuffer& c) {
             EXPECT_TRUE(bluish(colourAt(c, 32, 16)));
             EXPECT_EQ(colourAt(c, 2, 2), (platform::Color{1, 1, 1, 1}));
             EXPECT_EQ(colourAt(c, 61, 29), (platform::Color{1, 1, 1, 1}));
         }},
        // A truecolour PNG whose green is its transparent colour: the green is background.
        {"keyed.png",
         [] {
             return keyedRgbPng(paintedImage(64, 32,
                                             [](int x, int) {
                                                 // The image already has the size of the finished
                                                 // picture, so the edge between the colours stays at
                                                 // x = 32 and the points at 10 and 50 fall clearly on
                                                 // either side.
                                                 return x < 32 ? rgba(200, 30, 30, 255)
                                                               : rgba(0, 255, 0, 255);
                                             }),
                                0x00FF00);
         },
         "", 64, 32, "",
         [](const platform::PixelBuffer& c) {
             EXPECT_TRUE(reddish(colourAt(c, 10, 10)));
             EXPECT_EQ(colourAt(c, 50, 10), (platform::Color{1, 1, 1, 1}));
         }},
        // Greys stay grey: no colour is made up.
        {"grey.png",
         [] {
             return platform::encodePng(paintedImage(80, 80, [](int x, int) {
                 // Runs from 30 at the left edge to 197 at x = 79, a ramp that stays well short of
                 // white.
                 const int v = 30 + 170 * x / 80;
                 return rgba(v, v, v, 255);
             }));
         },
         " 48", 48, 48, "",
         [](const platform::PixelBuffer& c) {
             for (int x = 0; x < 48; ++x) {
                 const std::uint8_t* p = pixelAt(c, x, 20);
                 EXPECT_EQ(p[0], p[1]);
                 EXPECT_EQ(p[1], p[2]);
             }
             EXPECT_LT(colourAt(c, 0, 0).r, colourAt(c, 40, 0).r) << "the gradient is lost";
         }},
        {"deep.png", [] { return png16Bytes(photoLikeImage(200, 100)); }, "", 64, 32, "",
         [](const platform::PixelBuffer& c) { EXPECT_TRUE(reddish(colourAt(c, 16, 11))); }},
        {"photo.bmp", [] { return bmpBytes(photoLikeImage(200, 100)); }, "", 64, 32, "",
         [](const platform::PixelBuffer& c) { EXPECT_TRUE(reddish(colourAt(c, 16, 11))); }},
        {"photo.webp", [] { return webpBytes(photoLikeImage(200, 100)); }, "", 64, 32, "",
         [](const platform::PixelBuffer& c) { EXPECT_TRUE(reddish(colourAt(c, 16, 11))); }},
        {"photo.tif", [] { return tiffBytes(photoLikeImage(200, 100)); }, "", 64, 32, "",
         [](const platform::PixelBuffer& c) { EXPECT_TRUE(reddish(colourAt(c, 16, 11))); }},
        {"moving.gif", [] { return twoFrameGif(60, 30); }, "", 64, 32,
         "animated: its first frame was used",
         [](const platform::PixelBuffer& c) {
             EXPECT_TRUE(reddish(colourAt(c, 32, 16))) << "not the first frame";
         }},
    };

    ChildProcess game(arguments());
    // Taken before any import, to show that the state does not report one until it has happened.
    EXPECT_TRUE(dump(game, "frames 1\n")["import"].is_null()) << "an import before the first";
    int number = 0;
    for (const GoodImage& image : images) {
        SCOPED_TRACE(image.name);
        const fs::path file = photo(image.name, image.bytes());
        const nlohmann::json state =
            dump(game, "import " + file.string() + image.detailWords + "\n");
        ASSERT_FALSE(state.is_null());
        // The child is the same for the whole table, so numbers count up from 1. The assertion on
        // "stored" stops the test at a failure, which would otherwise put every later number out.
        ++number;
        const nlohmann::json& outcome = state["import"];
        ASSERT_TRUE(outcome["stored"].get<bool>()) << outcome["message"];
        EXPECT_EQ(outcome["picture"]["number"], number);
        EXPECT_EQ(outcome["picture"]["sourceName"], image.name);
        EXPECT_EQ(outcome["size"], nlohmann::json({image.width, image.height}));
        EXPECT_TRUE(logged(
            state, "imported " + file.string() + " as own picture " + std::to_string(number)));
        if (image.note.empty()) {
            EXPECT_EQ(outcome["message"], "");
        } else {
            EXPECT_NE(outcome["message"].get<std::string>().find(image.note), std::string::npos)
                << outcome["message"];
            EXPECT_TRUE(logged(state, image.note));
        }
        // A fatal assertion inside the helper only leaves the helper; this wrapper ends the test
        // too, before check reads a picture that may be the wrong size.
        ASSERT_NO_FATAL_FAILURE(expectWellFormedPair(number, image.width, image.height));
        image.check(decodedFile(data_ / ("mine-" + std::to_string(number) + ".png")));
    }
    // The program goes on as long as its script is open, so the input is closed before waiting for
    // the exit.
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();

    // The index lists them all, the newest first.
    const nlohmann::json listed = index()["pictures"];
    ASSERT_EQ(listed.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // With 11 images, entry 0 is number 11, the last one imported, and entry 10 is number 1.
        EXPECT_EQ(listed[i]["number"], static_cast<int>(images.size() - i));
        EXPECT_EQ(listed[i]["source"], images[images.size() - 1 - i].name);
    }
}

TEST_F(PhotoImportTest, TheCommandLineImportsEachFileAtTheDetailGivenBeforeIt) {
    const fs::path first = photo("first.jpg", jpegBytes(photoLikeImage(300, 200)));
    const fs::path second = photo("second.png", platform::encodePng(photoLikeImage(200, 300)));
    // The detail applies to the imports after it: the first file keeps the default of 64 and only
    // the second gets 32.
    ChildProcess game(
        arguments({"--import", first.string(), "--import-detail=32", "--import", second.string()}));
    const nlohmann::json state = dump(game, "frames 1\n");
    ASSERT_FALSE(state.is_null());
    // The state holds just the latest import, so the first file is checked through the index
    // instead.
    EXPECT_EQ(state["import"]["picture"]["number"], 2);
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
    const nlohmann::json listed = index()["pictures"];
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (nlohmann::json{{"number", 2}, {"detail", 32}, {"source", "second.png"}}));
    EXPECT_EQ(listed[1], (nlohmann::json{{"number", 1}, {"detail", 64}, {"source", "first.jpg"}}));
    // The longer side takes the detail and the other is rounded to the nearest: 200 * 64 / 300 =
    // 42.7 gives 43, and for the second picture 200 * 32 / 300 = 21.3 gives 21.
    expectWellFormedPair(1, 64, 43);
    expectWellFormedPair(2, 21, 32);
}

TEST_F(PhotoImportTest, ADetailNotOfferedIsAUsageErrorOrABadScriptLine) {
    std::string errors;
    EXPECT_EQ(runToEnd(arguments({"--import-detail", "50"}), "", &errors), 2);
    EXPECT_NE(errors.find("--import-detail 50"), std::string::npos) << errors;
    const fs::path file = photo("fine.png", platform::encodePng(photoLikeImage(40, 40)));
    EXPECT_EQ(runToEnd(arguments(), "import " + file.string() + " 50\n", &errors), 2);
    EXPECT_NE(errors.find("script line 1"), std::string::npos) << errors;
    EXPECT_NE(errors.find("not 50"), std::string::npos) << errors;
    // Neither run may leave even an index behind.
    EXPECT_EQ(ownPictureFiles(data_), std::set<std::string>{});
}

// A bad file and the words that say why it is refused.
struct BadInput {
    // Serves only as the trace label; the file's own name is chosen inside make.
    std::string name;
    // Prepares the input in the given folder and returns its path, which may lead to nothing or to
    // something other than a file.
    std::function<fs::path(const fs::path& folder)> make;
    std::string reason;
};

TEST_F(PhotoImportTest, EveryBadInputIsRefusedWithItsReasonAndNothingIsStored) {
    const auto file = [](const std::string& name, std::function<std::vector<std::uint8_t>()> b) {
        // Captures by value, because the returned function is called from the table long after
        // these parameters are gone.
        return [name, b](const fs::path& folder) {
            writeBytes(folder / name, b());
            return folder / name;
        };
    };
    const std::vector<BadInput> inputs{
        {"text",
         file("notes.png",
              [] {
                  return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'};
              }),
         "not an image the game reads"},
        {"empty", file("empty.jpg", [] { return std::vector<std::uint8_t>{}; }), "empty"},
        {"cut PNG",
         file("cut.png",
              [] {
                  std::vector<std::uint8_t> png = platform::encodePng(photoLikeImage(64, 64));
                  // The front half keeps the PNG's signature and header, so the file is recognised
                  // and fails only when its pixels are decoded.
                  png.resize(png.size() / 2);
                  return png;
              }),
         "does not decode"},
        {"cut JPEG",
         file("cut.jpg",
              [] {
                  std::vector<std::uint8_t> jpeg = jpegBytes(photoLikeImage(200, 200));
                  jpeg.resize(jpeg.size() * 2 / 3);
                  return jpeg;
              }),
         "cut short"},
        {"cut header",
         file("header.jpg",
              [] {
                  // A JPEG start marker and the start of an APP0 segment, ending in the middle of
                  // that segment's two-byte length.
                  return std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00};
              }),
         "cut short"},
        {"0 x 0", file("nothing.png", [] { return pngHeaderOnly(0, 0); }), "no pixels (0 x 0)"},
        {"bomb", file("bomb.png", [] { return blackBitmapPng(9000, 8000); }),
         "9000 x 8000 is more than 64 megapixels"},
        {"forged size", file("forged.png", [] { return pngHeaderOnly(65535, 65535); }),
         "more than 64 megapixels"},
        {"CMYK", file("print.jpg", [] { return cmykJpegBytes(64, 48); }), "CMYK"},
        // SDL2_image reads no animated WebP; the header says it is one before a decode fails.
        {"animated WebP", file("moving.webp", [] { return animatedWebPHeader(40, 30); }),
         "This WebP is animated"},
        {"white",
         file("white.png",
              [] {
                  // Not quite pure white, so this also shows that near-white counts as background.
                  return platform::encodePng(
                      paintedImage(50, 50, [](int, int) { return rgba(252, 252, 250, 255); }));
              }),
         "This image has nothing to colour"},
        {"transparent",
         file("clear.png",
              [] {
                  // The hidden colour is black, so the refusal has to come from the alpha and not
                  // from the colour.
                  return platform::encodePng(
                      paintedImage(50, 50, [](int, int) { return rgba(0, 0, 0, 0); }));
              }),
         "This image has nothing to colour"},
        {"missing", [](const fs::path& folder) { return folder / "gone.jpg"; },
         "There is no file there"},
        {"folder",
         [](const fs::path& folder) {
             fs::create_directories(folder / "album.jpg");
             return folder / "album.jpg";
         },
         "it is a folder"},
        {"FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "pipe.png").c_str(), 0600);
             // Opening a FIFO to read normally blocks until something opens it to write, and
             // nothing here does. An import that simply opened it would hang.
             return folder / "pipe.png";
         },
         "it is a FIFO"},
    };

    // One import stored first: every refusal leaves it, and the index, as they were.
    const fs::path good = photo("good.png", platform::encodePng(photoLikeImage(60, 40)));
    ChildProcess game(arguments({"--import", good.string()}));
    ASSERT_FALSE(dump(game, "frames 1\n").is_null());
    const std::set<std::string> stored = ownPictureFiles(data_);
    // Kept as raw bytes, so any change to the index shows up, even one that would parse to the
    // same JSON.
    const std::vector<std::uint8_t> indexBefore = readBytes(data_ / "mine.json");
    ASSERT_EQ(stored, (std::set<std::string>{"mine-1-1.png", "mine-1.png", "mine.json"}));

    for (const BadInput& input : inputs) {
        SCOPED_TRACE(input.name);
        const fs::path path = input.make(photos_);
        const nlohmann::json state = dump(game, "import " + path.string() + "\n");
        ASSERT_FALSE(state.is_null());
        const nlohmann::json& outcome = state["import"];
        EXPECT_FALSE(outcome["stored"].get<bool>());
        EXPECT_TRUE(outcome["picture"].is_null());
        const std::string message = outcome["message"];
        EXPECT_NE(message.find(input.reason), std::string::npos) << message;
        // The log line must carry the same message as the state, not just the same reason.
        EXPECT_TRUE(logged(state, "cannot import " + path.string() + ": " + message));
        EXPECT_EQ(ownPictureFiles(data_), stored);
        EXPECT_EQ(readBytes(data_ / "mine.json"), indexBefore);
    }
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
}

// The program killed at moments spread over an import: every kill leaves an index that reads
// (or none yet) and lists only whole pictures, and the next run imports as ever.
TEST_F(PhotoImportTest, AKillAtAnyMomentOfAnImportLeavesOnlyWholePictures) {
    // The large size makes the import long enough to spread kills over; the stored picture is
    // still only 64 x 48.
    const fs::path file = photo("large.jpg", jpegBytes(photoLikeImage(3000, 2250)));
    const std::string script = "import " + file.string() + "\nframes 1\n";
    // Times a full run, start-up and exit included, on a clock that changes to the system time do
    // not affect.
    const auto secondsOf = [this](const std::string& lines) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runToEnd(arguments(), lines), 0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The kills are spread from the end of the start-up to the end of a whole run.
    const double bare = secondsOf("frames 1\n");
    // This run really stores picture 1, which is why the count of stored pictures starts at 1
    // below.
    const double whole = secondsOf(script);
    ASSERT_EQ(index()["pictures"].size(), 1u);

    constexpr int kKills = 8;
    std::size_t stored = 1;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        {
            ChildProcess game(arguments());
            game.write(script);
            // The first kill waits for bare and the last for whole. With 0.2 s and 0.9 s, the
            // eight come at 0.2, 0.3 and so on up to 0.9.
            std::this_thread::sleep_for(
                std::chrono::duration<double>(bare + (whole - bare) * kill / (kKills - 1)));
            // SIGKILL cannot be caught, so the program gets no chance to tidy up.
            game.sendSignal(SIGKILL);
            // Makes sure the process is gone before its files are read. The status is ignored,
            // since a late kill may find the run already finished.
            game.wait();
        }
        const nlohmann::json listed = index()["pictures"];
        // The count may grow, as a kill can come after the picture was stored, but it must not
        // fall.
        ASSERT_GE(listed.size(), stored);
        stored = listed.size();
        for (const nlohmann::json& picture : listed) {
            ASSERT_NO_FATAL_FAILURE(expectWellFormedPair(picture["number"].get<int>(), 64, 48));
        }
    }
    // The next import clears what a kill left and stores its picture past every number used.
    ASSERT_EQ(runToEnd(arguments(), script), 0);
    const nlohmann::json listed = index()["pictures"];
    EXPECT_EQ(listed.size(), stored + 1);
    // The names are built from the numbers in the index rather than counted from 1, so gaps in the
    // numbering do no harm. Equal sets then mean that no unlisted file beginning with "mine" is
    // left over.
    std::set<std::string> expected{"mine.json"};
    for (const nlohmann::json& picture : listed) {
        const std::string n = std::to_string(picture["number"].get<int>());
        expected.insert("mine-" + n + ".png");
        expected.insert("mine-" + n + "-" + n + ".png");
    }
    EXPECT_EQ(ownPictureFiles(data_), expected);
}

// A full data folder at every step of storing a picture: each import either stores the whole
// picture or leaves the folder's pictures as they were.
TEST_F(PhotoImportTest, AFullDiskLeavesTheOldPicturesOrTheNewOneNeverHalfOfOne) {
    // mountTmpfs gives back the reason it failed, or an empty string on success. Where mounting is
    // not possible the test is skipped instead of failed.
    if (const std::string reason = mountTmpfs(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    const fs::path file = photo("photo.jpg", jpegBytes(photoLikeImage(320, 240)));
    ChildProcess game(arguments({"--import", file.string()}));
    ASSERT_FALSE(dump(game, "frames 1\n").is_null());
    {
        const std::vector<char> chunk(4096, 'x');
        std::ofstream filler(data_ / "filler", std::ios::binary);
        // Flushing after each chunk brings a full disk to light at once, and the failed stream
        // then ends the loop.
        while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) &&
               filler.flush()) {
        }
    }
    const std::uintmax_t full = fs::file_size(data_ / "filler");
    int stored = 1;
    bool refused = false;
    // Each step frees one more page: enough for no image, one, both, and then the index too.
    for (std::uintmax_t freed = 0; freed <= 6 * 4096 && stored == 1; freed += 4096) {
        SCOPED_TRACE("freed " + std::to_string(freed));
        // Each size is taken from the original full length, so freed is the total room given back,
        // from 0 up to 24,576 bytes, and not an addition to the last step.
        fs::resize_file(data_ / "filler", full - freed);
        // Taken anew at each step, so that a refused import is compared with the folder as it
        // stood just before it.
        const std::set<std::string> before = ownPictureFiles(data_);
        const std::vector<std::uint8_t> indexBefore = readBytes(data_ / "mine.json");
        const nlohmann::json state = dump(game, "import " + file.string() + "\n");
        ASSERT_FALSE(state.is_null());
        if (state["import"]["stored"].get<bool>()) {
            ++stored;
            EXPECT_EQ(index()["pictures"].size(), 2u);
            expectWellFormedPair(2, 64, 48);
        } else {
            refused = true;
            EXPECT_NE(state["import"]["message"].get<std::string>().find("could not be stored"),
                      std::string::npos);
            EXPECT_EQ(ownPictureFiles(data_), before);
            EXPECT_EQ(readBytes(data_ / "mine.json"), indexBefore);
        }
    }
    // Guards the test itself: if the first import already fitted, the refusal branch would not
    // have been tried at all.
    EXPECT_TRUE(refused) << "the folder was never full";
    EXPECT_EQ(stored, 2) << "freed room never let the picture in";
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
}

}  // namespace
