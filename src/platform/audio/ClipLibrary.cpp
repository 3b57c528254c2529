/*
 * Keeps rendered clips in a map by name and hands out shared pointers to them. Loading goes file
 * by file through ClipSynth, and a failure leaves its text in errors_ while the remaining files
 * carry on. The game-wide library is filled once and is read-only to its callers.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <system_error>

#include "platform/audio/ClipSynth.h"
#include "platform/log/Log.h"
#include "platform/sceneio/Settings.h"

namespace ember {

int ClipLibrary::LoadDirectory(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code overloads report trouble through ec instead of throwing, and a failed step
    // ends the loop.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    int failures = 0;
    if (ec) {
        errors_.push_back(dir.string() + ": cannot list the sound folder (" + ec.message() + ")");
        Log::Error(errors_.back());
        return 1;
    }
    // Directory order is unspecified; sorting makes load and error order repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto result = ClipSynth::FromFile(file);
        if (!result) {
            errors_.push_back(result.error);
            Log::Error(result.error);
            ++failures;
            continue;
        }
        // std::move is only a cast here, so name() still reads a live clip before the assignment
        // takes it.
        clips_[result.clip->name()] = std::move(result.clip);
    }
    return failures;
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

std::filesystem::path ClipLibrary::GameDirectory() {
    return DataPath("sounds");
}

const ClipLibrary& ClipLibrary::Game() {
    static const ClipLibrary library = [] {
        ClipLibrary l;
        l.LoadDirectory(GameDirectory());
        return l;
    }();
    return library;
}

}  // namespace ember
