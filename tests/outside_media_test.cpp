// Media from outside: the opener reads exactly the file it is named and
// refuses lists and playlists, whatever their names; and no other code
// opens such files past it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "pc/ffmpeg/outside_media.h"

namespace {

namespace fs = std::filesystem;

class OutsideMedia : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("stopmo_media_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    fs::path dir;
};

// A 4 x 2 grey picture and a two-picture video of the same, written out.
const std::string kPgm = std::string("P5\n4 2\n255\n") + std::string(8, '\x80');
std::string y4m() {
    std::string v = "YUV4MPEG2 W4 H2 F5:1 Ip A1:1 C420jpeg\n";
    for (int i = 0; i < 2; ++i) v += "FRAME\n" + std::string(8, char(0x40 * (i + 1))) + std::string(4, '\x80');
    return v;
}

TEST_F(OutsideMedia, OpensThePicturesAndVideosOfOneFile) {
    struct Case {
        const char* name;
        std::string bytes;
        bool still;
    } cases[] = {
        {"grey.pgm", kPgm, true},
        // A name with a numbered-sequence pattern is only a name.
        {"img%03d.pgm", kPgm, true},
        // What a file holds decides, not its name.
        {"clip.mp4", y4m(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = write(c.name, c.bytes);
        pc::media::OutsideMedia media;
        std::string why;
        ASSERT_EQ(media.open(file.string(), &why), 0) << why;
        ASSERT_NE(media.context(), nullptr);
        EXPECT_EQ(media.still(), c.still);
        EXPECT_GE(av_find_best_stream(media.context(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0), 0);
    }
}

TEST_F(OutsideMedia, RefusesWhatWouldOpenOtherFilesAndSaysWhy) {
    // Each names a picture beside it that a reader of lists would open.
    write("private.pgm", kPgm);
    const std::string named = (dir / "private.pgm").string();
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"clip.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nfile:" + named + "\n#EXT-X-ENDLIST\n",
         "not a picture or video that can be imported (it is a playlist)"},
        {"clip.mkv", "ffconcat version 1.0\nfile " + named + "\n",
         "not a picture or video that can be imported (it is a concatenation list)"},
        {"notes.mp4", "nothing a reader takes\n", "not a picture or video that can be imported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = write(c.name, c.bytes);
        pc::media::OutsideMedia media;
        std::string why;
        EXPECT_LT(media.open(file.string(), &why), 0);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(media.context(), nullptr);
    }
}

TEST_F(OutsideMedia, NoFileAndNoPlainFileAreTold) {
    pc::media::OutsideMedia media;
    std::string why;
    EXPECT_EQ(media.open((dir / "missing.mp4").string(), &why), AVERROR(ENOENT));
    EXPECT_EQ(why, "no such file");
    // A named pipe is not waited for.
    ASSERT_EQ(::mkfifo((dir / "pipe.mp4").c_str(), 0600), 0);
    EXPECT_LT(media.open((dir / "pipe.mp4").string(), &why), 0);
    EXPECT_EQ(why, "not a picture or video that can be imported (it is not a plain file)");
}

// The whole class: a file from outside opened past the opener could be a
// playlist again. Besides the opener, only the card's reader opens FFmpeg
// inputs, and there only the capture inputs it names (cameras), once its
// files have gone to the opener.
TEST(OutsideMediaOpener, IsTheOnlyWayInForFiles) {
    const fs::path root = STOPMO_SOURCE_DIR;
    const fs::path reader = root / "pc" / "ffmpeg" / "video_ffmpeg.cpp";
    const std::string filesFirst = "if (!input) return open_file(";
    size_t files = 0;
    for (const char* folder : {"pc", "host", "tools", "shell", "movie", "player", "digitizer", "files", "paint"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
            ++files;
            if (path == root / "pc" / "ffmpeg" / "outside_media.cpp") continue;
            std::ifstream in(path);
            std::string line;
            bool filesGone = false;
            for (int number = 1; std::getline(in, line); ++number) {
                filesGone = filesGone || (path == reader && line.find(filesFirst) != std::string::npos);
                if (line.find("avformat_open_input") == std::string::npos || filesGone) continue;
                ADD_FAILURE() << fs::relative(path, root).string() << ":" << number << ": " << line
                              << "\n  media opened past pc::media::OutsideMedia";
            }
        }
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
