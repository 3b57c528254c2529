/*
 * Reads the project settings from JSON into a Settings value, keeps one active copy for the
 * process and answers layer questions from it. Load reads the file and hands the text to Parse,
 * which starts from the defaults and replaces what the JSON gives. Neither makes the result
 * active; the caller passes it to SetActive. DataPath stands apart and locates the data folder.
 */
#include "platform/sceneio/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/sceneio/DataFile.h"
#include "platform/sceneio/JsonText.h"

namespace ember {

namespace {
// Built with the defaults on first use, so Active works before SetActive has been called.
// SetActive assigns into this same object, so references from earlier Active calls see the new
// values.
Settings& ActiveSettings() {
    static Settings settings;
    return settings;
}
}  // namespace

Settings::Settings() {
    // The empty name keeps index 3 unnamed, which puts Water at 4 and UI at 5.
    layers = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    // Every bit is set, so all layers collide with each other until Parse clears a pair.
    collisionMask.fill(0xffffffffu);
}

const Settings& Settings::Active() {
    return ActiveSettings();
}
void Settings::SetActive(const Settings& s) {
    ActiveSettings() = s;
}

// An empty name matches nothing, so unnamed slots can't be looked up. If a name is listed twice,
// the lower index wins.
int Settings::LayerIndex(const std::string& name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (!name.empty() && layers[i] == name) return static_cast<int>(i);
    return -1;
}

// Sets one bit per layer and skips unknown names. With the default layers, {"Water", "UI"} gives
// bits 4 and 5, which is 48. The limit of 32 layers in Parse keeps the shift within the mask.
std::uint32_t Settings::Mask(const std::vector<std::string>& names) const {
    std::uint32_t mask = 0;
    for (const auto& n : names) {
        int i = LayerIndex(n);
        if (i >= 0) mask |= 1u << i;
    }
    return mask;
}

bool Settings::LayersCollide(int a, int b) const {
    // Checked first because the layers serve as an array index and a shift count, both valid only
    // from 0 to 31.
    if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
    return (collisionMask[a] >> b) & 1u;
}

std::optional<Settings> Settings::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!DataFile::Read(path, text, error)) return std::nullopt;
    return Parse(text, path, error);
}

std::optional<Settings> Settings::Parse(std::string_view text, const std::string& path, std::string& error) {
    nlohmann::json j;
    if (!JsonText::Parse(text, path, j, error)) return std::nullopt;
    if (!j.is_object()) {
        error = path + ": the settings are one JSON object";
        return std::nullopt;
    }
    Settings s;
    auto fail = [&](const std::string& field, const std::string& what) {
        error = path + ": " + field + ": " + what;
        return std::nullopt;
    };
    // A missing key counts as success and keeps the default. A list that is given replaces the
    // default entirely, so naming two layers leaves two, not eight. On false `out` may be half
    // filled, but Parse then gives up the whole value.
    auto strings = [&](const char* key, std::vector<std::string>& out) -> bool {
        if (!j.contains(key)) return true;
        if (!j[key].is_array()) return false;
        out.clear();
        for (auto& v : j[key]) {
            if (!v.is_string()) return false;
            out.push_back(v.get<std::string>());
        }
        return true;
    };
    // Unknown keys are refused first, so a misspelled setting is an error and doesn't quietly
    // leave the default in place.
    for (auto& [key, value] : j.items()) {
        static const char* known[] = {"scenes",
                                      "layers",
                                      "tags",
                                      "walkableLayers",
                                      "layersThatDoNotCollide",
                                      "fixedDeltaTime",
                                      "maximumDeltaTime",
                                      "cameraBlendSeconds",
                                      "referenceResolution"};
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) return fail(key, "unknown setting");
    }
    if (!strings("scenes", s.scenes)) return fail("scenes", "expected a list of paths");
    if (!strings("layers", s.layers)) return fail("layers", "expected a list of names");
    // collisionMask has 32 entries of 32 bits, so a higher layer number would have no place in it.
    if (s.layers.size() > 32) return fail("layers", "at most 32 layers");
    if (!strings("tags", s.tags)) return fail("tags", "expected a list of names");
    if (!strings("walkableLayers", s.walkableLayers))
        return fail("walkableLayers", "expected a list of names");
    // Needs the final layer list, so layers have to be read before this and before the pairs
    // below.
    for (auto& n : s.walkableLayers)
        if (s.LayerIndex(n) < 0) return fail("walkableLayers", "unknown layer \"" + n + "\"");
    if (j.contains("layersThatDoNotCollide")) {
        const auto& pairs = j["layersThatDoNotCollide"];
        if (!pairs.is_array())
            return fail("layersThatDoNotCollide", "expected a list of [layer, layer] pairs");
        for (auto& p : pairs) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                return fail("layersThatDoNotCollide", "expected a list of [layer, layer] pairs");
            int a = s.LayerIndex(p[0].get<std::string>()), b = s.LayerIndex(p[1].get<std::string>());
            if (a < 0 || b < 0) return fail("layersThatDoNotCollide", "unknown layer in " + p.dump());
            // Clears both directions so that LayersCollide(a, b) and LayersCollide(b, a) agree.
            // For layers 4 and 5 this clears bit 5 of entry 4 and bit 4 of entry 5. A pair naming
            // one layer twice stops that layer colliding with itself.
            s.collisionMask[a] &= ~(1u << b);
            s.collisionMask[b] &= ~(1u << a);
        }
    }
    // A number within [lo, hi]; the clocks are bounded so that no frame can run without end
    // (a fixed step of 1e-9 s would make one frame take ten million steps).
    auto number = [&](const char* key, float& out, double lo, double hi) -> bool {
        if (!j.contains(key)) return true;
        if (!j[key].is_number()) return false;
        double v = j[key].get<double>();
        // Written as a negated range test so that a NaN, which fails every comparison, is refused
        // too.
        if (!(v >= lo && v <= hi)) return false;
        out = static_cast<float>(v);
        return true;
    };
    auto range = [](const char* what, double lo, double hi) {
        char text[96];
        std::snprintf(text, sizeof text, "expected %s from %g to %g", what, lo, hi);
        return std::string(text);
    };
    if (!number("fixedDeltaTime", s.fixedDeltaTime, kMinFixedDeltaTime, kMaxFixedDeltaTime))
        return fail("fixedDeltaTime", range("seconds", kMinFixedDeltaTime, kMaxFixedDeltaTime));
    if (!number("maximumDeltaTime", s.maximumDeltaTime, kMinFixedDeltaTime, kMaxMaximumDeltaTime))
        return fail("maximumDeltaTime", range("seconds", kMinFixedDeltaTime, kMaxMaximumDeltaTime));
    // For float, min() is the smallest positive normal value and not the most negative one, so
    // zero and negative times are refused.
    if (!number("cameraBlendSeconds", s.cameraBlendSeconds, std::numeric_limits<float>::min(),
                std::numeric_limits<float>::max()))
        return fail("cameraBlendSeconds", "expected a positive number");
    if (j.contains("referenceResolution")) {
        const auto& r = j["referenceResolution"];
        if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number())
            return fail("referenceResolution", "expected [width, height]");
        s.referenceResolution = {r[0].get<float>(), r[1].get<float>()};
    }
    return s;
}

// An EMBER_DATA that is set but empty counts as unset. With EMBER_DATA=/srv/data,
// "prefabs/hunter.json" becomes "/srv/data/prefabs/hunter.json", and an empty argument gives the
// folder itself without a trailing slash.
std::string DataPath(const std::string& relative) {
    const char* env = std::getenv("EMBER_DATA");
    std::string root = env && *env ? env : std::string(EMBER_SOURCE_DIR) + "/data";
    return relative.empty() ? root : root + "/" + relative;
}

}  // namespace ember
