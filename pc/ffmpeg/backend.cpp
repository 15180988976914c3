// The module's one exported symbol.
#include "pc/ffmpeg/backend.h"

// Hands out one static table of the four back-end functions, or null when the caller asks for a
// different interface version.
extern "C" __attribute__((visibility("default"))) const pc::VideoBackend* stopmo_video_backend(int version) {
    static const pc::VideoBackend backend = {
        pc::ffmpeg::video_file,
        pc::ffmpeg::capture,
        pc::ffmpeg::still_luma,
        pc::ffmpeg::is_still_picture,
    };
    return version == pc::kVideoBackendVersion ? &backend : nullptr;
}
