// SPDX-License-Identifier: GPL-3.0-or-later
// platform/web/exported_file_web: in a page the exported file is offered as a download
// (web/page.js reads it from the page's file system, then removes it there); under node the
// file is a real one on disk and stays where it was written.
#include <emscripten.h>

#include <filesystem>

#include "platform/exported_file.h"

namespace platform {

EM_JS(int, sp_offer_download, (const char* path), {
    const page = Module["spiderPage"];
    return page && page.offerDownload && page.offerDownload(UTF8ToString(path)) ? 1 : 0;
});

std::string ExportedFile::HandOver(const std::string& path) {
    if (!sp_offer_download(path.c_str())) return path;
    return std::filesystem::path(path).filename().string() + " in your downloads";
}

}  // namespace platform
